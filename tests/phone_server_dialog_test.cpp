// 在手机上用…: the dialog starts the web server inside the program, shows its address, pairing
// code and QR code, and 取消所有设备 makes every paired browser pair again.

#include "app/phones/phone_server_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using namespace hemo;

namespace {

template <typename T>
T *child(const QWidget &dialog, const char16_t *name)
{
    // Widgets are found by object name, and a missing one is reported with that name.
    T *found = dialog.findChild<T *>(QString::fromUtf16(name));
    EXPECT_NE(found, nullptr) << QString::fromUtf16(name).toStdString();
    return found;
}

}  // namespace

TEST(PhoneServerDialog, ShowsAddressCodeAndQrCodeAndForgetsEveryDevice)
{
    PhoneServerDialog dialog;
    // Port 0 lets the system pick a free port, which is then read back from the address label.
    child<QSpinBox>(dialog, u"数值框_端口")->setValue(0);  // any free port
    // The default access range is this computer only, the loopback address.
    EXPECT_EQ(child<QComboBox>(dialog, u"组合框_访问范围")->currentData().toString(), QStringLiteral("127.0.0.1"));
    child<QPushButton>(dialog, u"按钮_启动服务")->click();
    // If the server failed to start, the log label's text explains why.
    ASSERT_TRUE(dialog.serving()) << child<QLabel>(dialog, u"标签_服务日志")->text().toStdString();

    const QString url = child<QLabel>(dialog, u"标签_网址")->text();
    const auto port = QRegularExpression(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/")).match(url);
    ASSERT_TRUE(port.hasMatch()) << url.toStdString();
    // The pairing code is taken as the first six digits in its label.
    const auto code = QRegularExpression(QStringLiteral("(\\d{6})")).match(child<QLabel>(dialog, u"标签_配对码")->text());
    ASSERT_TRUE(code.hasMatch());
    EXPECT_FALSE(child<QLabel>(dialog, u"标签_二维码")->pixmap().isNull());
    EXPECT_TRUE(child<QLabel>(dialog, u"标签_网络警告")->text().isEmpty());  // this computer only

    httplib::Client http("127.0.0.1", port.captured(1).toInt());
    // Pairing posts the code as JSON, and the reply's Set-Cookie starts the session.
    const auto paired = http.Post("/api/pair", nlohmann::json{{"code", code.captured(1).toStdString()}}.dump(),
                                  "application/json");
    ASSERT_EQ(paired->status, 200);
    const std::string cookie = paired->get_header_value("Set-Cookie");
    // Only the name=value part before the first ";" is sent back as the session cookie.
    const httplib::Headers session{{"Cookie", cookie.substr(0, cookie.find(';'))}};
    EXPECT_EQ(http.Get("/api/lessons", session)->status, 200);

    child<QPushButton>(dialog, u"按钮_取消所有设备")->click();
    // After every device is forgotten, the same session is refused with 401 and the paired count
    // shows 0.
    EXPECT_EQ(http.Get("/api/lessons", session)->status, 401);
    EXPECT_TRUE(child<QLabel>(dialog, u"标签_已配对设备")->text().contains(QStringLiteral("0 个")));

    // A second click on the same button stops the server.
    child<QPushButton>(dialog, u"按钮_启动服务")->click();
    EXPECT_FALSE(dialog.serving());
}
