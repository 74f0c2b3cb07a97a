// A settings dialog with VitrelWidgets where QPushButtons would be: a
// checkable Crystal toggle, and Save and Cancel in the dialog's button box.
// It prints what the user chose when it closes. With --click-save it clicks
// Save itself once shown, as a test does.
//   vitrel_dialog [--click-save]
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include <vitrel/host/qt/vitrel_widget.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Vitrel settings");
  auto* layout = new QVBoxLayout(&dialog);

  auto* sync = new vitrel::qt::VitrelWidget(&dialog);
  sync->setButtonStyle(vitrel::qt::VitrelWidget::Crystal);
  sync->setText("&Sync");
  sync->setCheckable(true);
  layout->addWidget(sync);

  auto* buttons = new QDialogButtonBox(&dialog);
  auto* save = new vitrel::qt::VitrelWidget(&dialog);
  save->setText("Sa&ve");
  save->setDefault(true);
  buttons->addButton(save, QDialogButtonBox::AcceptRole);
  auto* cancel = new vitrel::qt::VitrelWidget(&dialog);
  cancel->setText("Cancel");
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  if (argc > 1 && std::strcmp(argv[1], "--click-save") == 0) {
    QTimer::singleShot(0, sync, &QAbstractButton::click);
    QTimer::singleShot(0, save, &QAbstractButton::click);
  }
  const bool saved = dialog.exec() == QDialog::Accepted;
  std::printf("%s, sync %s\n", saved ? "saved" : "cancelled", sync->isChecked() ? "on" : "off");
  return 0;
}
