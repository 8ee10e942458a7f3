#pragma once
// "在手机上用…": starts the study loop's web server inside the program and shows what a phone
// needs to reach it: the address, the pairing code and a QR code of the address. The server
// runs until it is stopped here or the program ends, whether the dialog is shown or not.

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace hemo {

class WebServer;

class PhoneServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhoneServerDialog(QWidget *parent = nullptr);
    ~PhoneServerDialog() override;

    // Starts or stops the server with the dialog's choices.
    void start_or_stop();
    bool serving() const { return server_ != nullptr; }

private:
    QWidget *make_choices();
    QWidget *make_shown_server();
    void start();
    void stop();
    void refresh();
    void show_log_line(const QString &line);

    std::unique_ptr<WebServer> server_;
    QString shown_url_;
    QComboBox *reach_ = nullptr;
    QSpinBox *port_ = nullptr;
    QPushButton *start_button_ = nullptr;
    QLabel *url_ = nullptr;
    QLabel *code_ = nullptr;
    QLabel *qr_ = nullptr;
    QLabel *warning_ = nullptr;
    QLabel *devices_ = nullptr;
    QLabel *log_ = nullptr;
    QPushButton *forget_button_ = nullptr;
    QTimer *timer_ = nullptr;
};

// The address a phone on the home network uses for this computer: its first IPv4 address that
// is not loopback; empty when it has none.
QString network_address_of_this_computer();

}  // namespace hemo
