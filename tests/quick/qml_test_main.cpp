// The QML side's tests (qml/tst_*.qml), run by Qt Quick Test. They import
// Vitrel from the build tree's qml folder, and move the pointer through
// `pointer`, which places the platform's cursor, since the control reads
// where the pointer is rather than the events alone.

#include <QCoreApplication>
#include <QCursor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QMouseEvent>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <QtQuickTest>

class Pointer : public QObject {
  Q_OBJECT

 public:
  // Puts the pointer at (x, y) in `item`, as a user moving the mouse does,
  // and waits for the move to come back as an event (at once offscreen;
  // from the X server, a little later, on one).
  Q_INVOKABLE void moveTo(QQuickItem* item, double x, double y) {
    const QPoint target = item->mapToGlobal(QPointF(x, y)).toPoint();
    if (QCursor::pos() == target) return;
    mTarget = target;
    mArrived = false;
    qApp->installEventFilter(this);
    QCursor::setPos(target);
    (void)QTest::qWaitFor([this] { return mArrived; }, 2000);
    qApp->removeEventFilter(this);
    QCoreApplication::processEvents();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && qobject_cast<QWindow*>(watched) != nullptr &&
        static_cast<QMouseEvent*>(event)->globalPosition().toPoint() == mTarget) {
      mArrived = true;
    }
    return false;
  }

 private:
  QPoint mTarget;
  bool mArrived = false;
};

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(VITREL_QML_DIR);
    engine->rootContext()->setContextProperty("pointer", &mPointer);
  }

 private:
  Pointer mPointer;
};

QUICK_TEST_MAIN_WITH_SETUP(vitrel, Setup)

#include "qml_test_main.moc"
