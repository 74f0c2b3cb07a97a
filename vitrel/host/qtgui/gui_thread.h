#pragma once

// Private to the Qt hosts: not installed. The control and its Qt host live
// on the application's GUI thread; debug builds check it where a host calls
// the control and where the control calls its host.

#include <QCoreApplication>
#include <QThread>

namespace vitrel::qt {

inline void AssertGuiThread() {
  Q_ASSERT_X(QCoreApplication::instance() != nullptr &&
                 QThread::currentThread() == QCoreApplication::instance()->thread(),
             "vitrel", "a Qt host of the control is used from a thread other than the GUI thread");
}

}  // namespace vitrel::qt
