#pragma once

class QWidget;

namespace vitrel::bench {

// Processes events until a shown window is exposed, so that repaint() paints.
void SettleShown(QWidget& window);

// The Qt widget's rows, registered beside the peers.
void RegisterQtFlips();

}  // namespace vitrel::bench
