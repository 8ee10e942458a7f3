#pragma once
// A device that gathers what is written to it and hands it on to a file in one piece when told
// to. The PDF engine writes each object's header and each number of its cross-reference table
// as a write of its own, a few bytes each; a file written unbuffered made each of them a system
// call.

#include <QByteArray>
#include <QIODevice>

namespace hemo {

class WholeFile;

class GatheredWrites : public QIODevice {
public:
    explicit GatheredWrites(WholeFile &file);

    // Hands on what was gathered; false when the file has failed (it holds the reason).
    bool hand_on();

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    WholeFile &file_;
    QByteArray gathered_;
};

}  // namespace hemo
