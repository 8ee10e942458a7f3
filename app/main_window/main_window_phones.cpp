// The main window's "在手机上用…": one dialog, made on first use; closing it hides it and leaves
// its server running for the phones already paired.

#include "app/main_window/main_window.h"
#include "app/phones/phone_server_dialog.h"

namespace hemo {

void MainWindow::show_phone_server()
{
    if (!phone_server_)
        phone_server_ = new PhoneServerDialog(this);
    phone_server_->show();
    phone_server_->raise();
    phone_server_->activateWindow();
}

}  // namespace hemo
