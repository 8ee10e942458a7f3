// Deployment settings that would break things later are refused when they are read, each with
// one message: empty or port-0 service URLs, an extra CA file that is no small regular file, a
// settings file too large to be one. The settings file's format itself is tested with the
// start-up in main_window_test.

#include "common/http_test_server.h"
#include "common/user_folders.h"
#include "config/folders.h"
#include "config/settings.h"
#include "dictation/speech_request.h"
#include "meaning/meaning_request.h"
#include "meaning/meaning_source.h"
#include "net/http_client.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

using namespace hemo;

namespace {

const Settings defaults;

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const QByteArray &value) : name_(name) { qputenv(name, value); }
    ~ScopedVariable() { qunsetenv(name_); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *name_;
};

// A file the test makes at `path`, and whether the settings should accept it.
struct FileCase {
    const char *name;
    std::function<bool(const QString &path)> make;
    bool accepted;
};

// Paths that are no regular file: reading them would fail, never end or never stop growing.
std::vector<FileCase> special_files()
{
    return {
        {"a folder", [](const QString &path) { return QDir().mkdir(path); }, false},
        {"a FIFO", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, false},
        {"/dev/zero", [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); }, false},
    };
}

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

TEST(Settings, ServiceUrlsThatWouldFailLaterAreRefused)
{
    struct Case {
        const char *content;
        bool accepted;
        std::string dictionary;  // a refused dictionary line turns the service off
    };
    const std::string on = defaults.dictionary_base_url;
    const Case cases[] = {
        {"[services]\ndictionary =\n", false, ""},  // nothing could be looked up
        {"[services]\ndictionary = https://\n", false, ""},
        {"[services]\nspeech = http://h:0\n", false, on},
        {"[services]\nspeech = http://h:65536\n", false, on},
        {"[services]\nspeech = http://h:1\n", true, on},
        {"[services]\nspeech = http://h:65535\n", true, on},
        {"[services]\nspeech =\n", true, on},  // no speech service: no dictation
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        QString problem;
        const Settings read = parse_settings(c.content, &problem);
        EXPECT_EQ(problem.isEmpty(), c.accepted) << problem.toStdString();
        EXPECT_EQ(read.dictionary_base_url, c.dictionary);
    }
}

TEST(Settings, AnEmptyDictionaryUrlFromTheEnvironmentKeepsTheDefaultAndSaysSo)
{
    QTemporaryDir folder;
    const ScopedVariable empty("HEMO_DICTIONARY_URL", "");
    QString problem;
    EXPECT_EQ(load_settings(folder.path(), &problem).dictionary_base_url, defaults.dictionary_base_url);
    EXPECT_TRUE(problem.contains(QStringLiteral("HEMO_DICTIONARY_URL"))) << problem.toStdString();
}

TEST(Settings, AnOverLongLineIsCutInTheMessage)
{
    const QByteArray long_value(100000, 'x');
    for (const QByteArray &content : {"[services]\nspeech = http://" + long_value + "/path\n",
                                      "[services]\n" + long_value + " = 1\n",
                                      "[interface]\nshow_dictation_button = " + long_value + "\n"}) {
        QString problem;
        parse_settings(content, &problem);
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_LT(problem.size(), 200) << problem.left(300).toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("xxx…"))) << problem.left(300).toStdString();
    }
}

// hemo.ini must be a regular file of at most 1 MB; anything else is not read at all.
TEST(Settings, ASettingsFileThatIsNoSmallRegularFileGivesTheDefaults)
{
    const QByteArray valid_end = "[services]\nspeech = http://h:1\n";
    const QByteArray one_megabyte = QByteArray(1024 * 1024 - valid_end.size(), '\n') + valid_end;
    std::vector<FileCase> cases = {
        {"1 MB exactly", [&](const QString &path) { return write_file(path, one_megabyte); }, true},
        {"1 MB and a byte", [&](const QString &path) { return write_file(path, '\n' + one_megabyte); }, false},
        {"100 MB of blank lines, sparse",
         [](const QString &path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.resize(100 * 1024 * 1024);
         },
         false},
    };
    for (FileCase &special : special_files())
        cases.push_back(std::move(special));
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(c.make(folder.filePath(QStringLiteral("hemo.ini"))));
        QString problem;
        const Settings read = load_settings(folder.path(), &problem);
        EXPECT_EQ(problem.isEmpty(), c.accepted) << problem.toStdString();
        EXPECT_TRUE(c.accepted || problem.contains(QStringLiteral("hemo.ini"))) << problem.toStdString();
        EXPECT_EQ(read.speech_base_url, c.accepted ? "http://h:1" : "");
    }
}

// The extra CA file is read once, when the settings are; a path that is no small regular file
// is dropped with one message, so no request ever hangs or grows on it.
// A hemo.ini beside the program that is no regular file is the one found, and refused with a
// message: skipping it for the user's own file (or the defaults) would go unexplained.
TEST(Settings, AHemoIniThatIsNoFileIsFoundAndRefusedNotSkipped)
{
    test::TemporaryUserFolders user;
    const QString user_folder = user.config() + QStringLiteral("/hemo");
    ASSERT_TRUE(QDir().mkpath(user_folder));
    ASSERT_TRUE(write_file(user_folder + QStringLiteral("/hemo.ini"), "[services]\nspeech = http://user:1\n"));
    for (const FileCase &special : special_files()) {
        SCOPED_TRACE(special.name);
        QTemporaryDir program;
        ASSERT_TRUE(special.make(program.filePath(QStringLiteral("hemo.ini"))));
        EXPECT_EQ(settings_folder(program.path()), program.path());
        QString problem;
        const Settings read = load_settings(settings_folder(program.path()), &problem);
        EXPECT_TRUE(problem.contains(QStringLiteral("hemo.ini"))) << problem.toStdString();
        EXPECT_EQ(read.speech_base_url, "");
        // The unread file may be the one that turned the dictionary off: it stays off.
        EXPECT_EQ(read.dictionary_base_url, "");
        EXPECT_TRUE(problem.contains(QStringLiteral("dictionary service off"))) << problem.toStdString();
    }
}

TEST(Settings, TheExtraCaFileIsASmallRegularFileReadOnce)
{
    std::vector<FileCase> cases = {
        {"a PEM file", [](const QString &path) { return write_file(path, "-----BEGIN CERTIFICATE-----\n"); }, true},
        {"1 MB and a byte", [](const QString &path) { return write_file(path, QByteArray(1024 * 1024 + 1, 'a')); }, false},
        {"missing", [](const QString &) { return true; }, false},
    };
    for (FileCase &special : special_files())
        cases.push_back(std::move(special));
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(c.make(path));
        const ScopedVariable variable("HEMO_EXTRA_CA_FILE", QFile::encodeName(path));
        QString problem;
        const Settings read = load_settings(folder.path(), &problem);
        EXPECT_EQ(problem.isEmpty(), c.accepted) << problem.toStdString();
        // Named by its setting: a long path (any temporary folder's) is cut in the message.
        EXPECT_TRUE(c.accepted || problem.contains(QStringLiteral("extra_ca_file"))) << problem.toStdString();
        EXPECT_EQ(read.extra_ca_file.isEmpty(), !c.accepted);
        EXPECT_EQ(read.extra_ca_certificates.empty(), !c.accepted);
    }
}

TEST(Settings, RequestsTrustTheCertificatesTheSettingsRead)
{
    const test::TestCertificates &certificates = test::test_certificates();
    ASSERT_TRUE(certificates.ok);
    test::HttpTestServer server(
        [](test::ServerConnection &c, const test::ReceivedRequest &) { c.send(test::http_answer("200 OK", "trusted")); },
        certificates);
    QTemporaryDir folder;
    const QString ca_copy = folder.filePath(QStringLiteral("ca.pem"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(certificates.ca_file.string()), ca_copy));
    const ScopedVariable variable("HEMO_EXTRA_CA_FILE", QFile::encodeName(ca_copy));
    const ScopedVariable dictionary("HEMO_DICTIONARY_URL", QByteArray::fromStdString(server.url("")));
    const ScopedVariable speech("HEMO_SPEECH_URL", QByteArray::fromStdString(server.url("")));
    const Settings settings = load_settings(folder.path());
    ASSERT_TRUE(QFile::remove(ca_copy));  // read once: the requests no longer need the file

    // The dictionary's and the speech service's requests, as the program makes them.
    HttpRequest meaning = meaning_request(meaning_options_from(settings).service, "春");
    meaning.timeout_seconds = 5;
    EXPECT_EQ(http_request(meaning), "trusted");
    EXPECT_EQ(meaning.status_text, "200 OK");
    const SpeechAnswer spoken = speak_text({settings.speech_base_url, {}, settings.extra_ca_certificates}, "chun", 1, 0);
    EXPECT_EQ(spoken.body, "trusted");
}
