/*
 * Dialog that owns at most one WebServer and shows how a phone reaches it. The constructor builds
 * the row of choices and the panel of server details, then refresh sets every widget by whether
 * server_ exists. start builds a configuration from the run directory and the chosen address and
 * port, starts the server, works out the URL to show, keeps the server and starts a one-second
 * timer. Each timer tick calls refresh, which keeps the pairing code's minutes and the device
 * count current. stop halts the timer, destroys the server and clears the QR picture so the next
 * start draws a new one.
 */
#include "app/phones/phone_server_dialog.h"

#include "config/run_directory.h"
#include "server/address_qr.h"
#include "server/pairing.h"
#include "server/server_setup.h"
#include "server/sessions.h"
#include "server/web_server.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace hemo {
namespace {

// Selectable text lets the user copy the address or the code; word wrap keeps long log lines
// inside the dialog.
QLabel *make_label(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString network_address_of_this_computer()
{
    // Takes the first match in the order QNetworkInterface lists its addresses; IPv6 addresses are
    // skipped.
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return {};
}

PhoneServerDialog::PhoneServerDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("对话框_在手机上用"));
    setWindowTitle(QStringLiteral("在手机上用"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(make_choices());
    layout->addWidget(make_shown_server());
    // The timer is made stopped; only a successful start() runs it, so a stopped dialog does no
    // periodic work.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &PhoneServerDialog::refresh);
    // With no server yet this hides the server details and leaves the choices and the log usable.
    refresh();
}

PhoneServerDialog::~PhoneServerDialog()
{
    // Destroying the dialog also shuts its server down, since server_ is a member it owns.
    stop();
}

QWidget *PhoneServerDialog::make_choices()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    reach_ = new QComboBox(row);
    reach_->setObjectName(QStringLiteral("组合框_访问范围"));
    reach_->addItem(QStringLiteral("只在这台电脑上"), QStringLiteral("127.0.0.1"));
    reach_->addItem(QStringLiteral("家里或教室的网络"), QStringLiteral("0.0.0.0"));
    port_ = new QSpinBox(row);
    port_->setObjectName(QStringLiteral("数值框_端口"));
    port_->setRange(0, 65535);
    port_->setSpecialValueText(QStringLiteral("任选"));  // 0: any free port
    // The port shown after starting comes from server->port(), so with 0 the URL carries the port
    // actually taken.
    port_->setValue(8080);
    start_button_ = new QPushButton(QStringLiteral("启动"), row);
    start_button_->setObjectName(QStringLiteral("按钮_启动服务"));
    connect(start_button_, &QPushButton::clicked, this, &PhoneServerDialog::start_or_stop);
    layout->addWidget(reach_, 1);
    layout->addWidget(new QLabel(QStringLiteral("端口"), row));
    layout->addWidget(port_);
    layout->addWidget(start_button_);
    return row;
}

QWidget *PhoneServerDialog::make_shown_server()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    url_ = make_label(QStringLiteral("标签_网址"), box);
    code_ = make_label(QStringLiteral("标签_配对码"), box);
    QFont big = code_->font();
    big.setPixelSize(32);
    code_->setFont(big);
    qr_ = make_label(QStringLiteral("标签_二维码"), box);
    qr_->setAlignment(Qt::AlignCenter);
    warning_ = make_label(QStringLiteral("标签_网络警告"), box);
    devices_ = make_label(QStringLiteral("标签_已配对设备"), box);
    log_ = make_label(QStringLiteral("标签_服务日志"), box);
    forget_button_ = new QPushButton(QStringLiteral("取消所有设备"), box);
    forget_button_->setObjectName(QStringLiteral("按钮_取消所有设备"));
    connect(forget_button_, &QPushButton::clicked, this, [this] {
        // Closing the sessions unpairs every device; the refresh shows the new count at once
        // instead of at the next tick.
        if (server_)
            server_->sessions().close_all();
        refresh();
    });
    // log_ is in this box too, but refresh never hides it, so start errors stay readable while
    // stopped.
    for (QWidget *widget : std::initializer_list<QWidget *>{url_, code_, qr_, warning_, devices_, log_, forget_button_})
        layout->addWidget(widget);
    return box;
}

void PhoneServerDialog::start_or_stop()
{
    if (server_)
        stop();
    else
        start();
    refresh();
}

void PhoneServerDialog::start()
{
    // The defaults come from the run directory; only the address and the port are taken from the
    // dialog.
    WebServerConfig config = desktop_server_config(run_directory());
    config.address = reach_->currentData().toString().toStdString();
    config.port = port_->value();
    QPointer<PhoneServerDialog> dialog(this);
    // Locks are told from the server's threads; the dialog shows them on its own.
    config.log = [dialog](const QString &line) {
        // The QPointer check inside the queued call drops a line that arrives after the dialog has
        // been destroyed.
        QMetaObject::invokeMethod(dialog, [dialog, line] { if (dialog) dialog->show_log_line(line); },
                                  Qt::QueuedConnection);
    };
    auto server = std::make_unique<WebServer>(std::move(config));
    QString error;
    // On failure server_ stays null, so refresh keeps the "启动" button and the choices enabled.
    if (!server->start(&error)) {
        log_->setText(error);
        return;
    }
    const bool network = reach_->currentIndex() == 1;
    const QString host = network ? network_address_of_this_computer() : QStringLiteral("127.0.0.1");
    shown_url_ = QStringLiteral("http://%1:%2/").arg(host.isEmpty() ? QStringLiteral("127.0.0.1") : host).arg(server->port());
    // The warning text is chosen from the bind address, not from the host shown in the URL.
    warning_->setText(network_warning(reach_->currentData().toString().toStdString()));
    // server_ is set only after the server started, so a failed start leaves the dialog stopped.
    server_ = std::move(server);
    timer_->start();
}

void PhoneServerDialog::stop()
{
    if (timer_)
        timer_->stop();
    // Destroying the WebServer is what stops it. The QR is cleared because refresh draws it only
    // while its pixmap is null.
    server_.reset();
    if (qr_)
        qr_->clear();
}

void PhoneServerDialog::show_log_line(const QString &line)
{
    log_->setText(line);
}

void PhoneServerDialog::refresh()
{
    const bool on = server_ != nullptr;
    start_button_->setText(on ? QStringLiteral("停止") : QStringLiteral("启动"));
    // The address and the port are locked while serving, because the shown URL was built from
    // them.
    reach_->setEnabled(!on);
    port_->setEnabled(!on);
    forget_button_->setEnabled(on);
    // log_ is left out so its last line stays visible whether the server runs or not.
    for (QLabel *label : {url_, code_, qr_, warning_, devices_})
        label->setVisible(on);
    if (!on)
        return;
    url_->setText(QStringLiteral("在手机浏览器里打开：%1").arg(shown_url_));
    const auto left = server_->pairing().code_time_left();
    code_->setText(QStringLiteral("配对码：%1（还有 %2 分钟）")
                       .arg(server_->pairing().code())
                       .arg((left.count() + 59) / 60));
    // The URL does not change during a run, so the QR code is drawn once per run rather than on
    // every tick.
    if (qr_->pixmap().isNull())
        qr_->setPixmap(QPixmap::fromImage(address_qr_code(shown_url_, 5)));
    // Re-read on every tick, so devices pairing from phones show up within about a second.
    devices_->setText(QStringLiteral("已配对设备：%1 个").arg(server_->sessions().count()));
}

}  // namespace hemo
