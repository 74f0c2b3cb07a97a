#pragma once

// Private to the Qt hosts: not installed. Qt's mnemonic rule on a button's
// text, and where the control's caption shows the mnemonic, for any Qt host.

#include <QRect>
#include <QSize>
#include <QString>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/font.h>
#include <vitrel/render/picture.h>

namespace vitrel::qt {

// A text with Qt's mnemonic rule applied: "&&" is "&", "&x" is "x" with x
// the mnemonic (the first one counts), a lone "&" at the end is dropped.
struct Mnemonic {
  QString shown;
  int index = -1;  // of the mnemonic in `shown`, -1 for none
};
[[nodiscard]] Mnemonic SplitMnemonic(const QString& text);
// The text that shows `shown` as it is: every "&" doubled.
[[nodiscard]] QString EscapeMnemonics(const QString& shown);

// The mnemonic's underline in the frame's pixels, laid out as the control
// lays out its caption in a frame of `device` pixels printed in `font`,
// with `drawn` the picture as the buffer draws it (null for none) and
// `ratio` device pixels to the host's; empty for none, or when the caption
// is no longer `mnemonic.shown`.
[[nodiscard]] QRect MnemonicUnderline(const Mnemonic& mnemonic, const VitrelButton& button, const Font* font,
                                      QSize device, const Picture* drawn, double ratio,
                                      PicturePlacement placement = PicturePlacement::kByAlignment);

}  // namespace vitrel::qt
