/*
 * Lists the print system's queues through CUPS when built with it, else through QPrinterInfo, and
 * picks one by name or as the default. Each choice reads the list afresh, and a refusal names the
 * queue's problem and then every queue found.
 */
#include "output/print_queues.h"

#if HEMO_HAVE_CUPS
#include <cups/cups.h>
#else
#include <QPrinterInfo>
#endif

#include <algorithm>

namespace hemo {
namespace {

QString queue_list(const std::vector<PrintQueue> &queues)
{
    if (queues.empty())
        return QStringLiteral("没有可用的打印机");
    QStringList names;
    for (const PrintQueue &queue : queues)
        names << queue.name;
    return QStringLiteral("现有的打印机：") + names.join(QStringLiteral("、"));
}

#if HEMO_HAVE_CUPS
QString dest_option(const cups_dest_t &dest, const char *name)
{
    // An option the destination does not carry compares unequal to both "5" and "false", so such a
    // queue counts as running and accepting.
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}
#endif

}  // namespace

std::vector<PrintQueue> print_queues()
{
    std::vector<PrintQueue> queues;
#if HEMO_HAVE_CUPS
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue;  // an instance is a set of options on a queue, not a queue
        // printer-state 5 is "stopped"; 3 and 4 are idle and processing.
        queues.push_back({QString::fromUtf8(dests[i].name), dests[i].is_default != 0,
                          dest_option(dests[i], "printer-state") == QStringLiteral("5"),
                          dest_option(dests[i], "printer-is-accepting-jobs") != QStringLiteral("false")});
    }
    // The names were already copied into QStrings, so the list can be freed here.
    cupsFreeDests(count, dests);
#else
    const QString default_name = QPrinterInfo::defaultPrinterName();
    // Without CUPS a queue is stopped only in QPrinter::Error and is always taken as accepting.
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        queues.push_back({info.printerName(), info.printerName() == default_name,
                          info.state() == QPrinter::Error, true});
#endif
    return queues;
}

QueueChoice choose_print_queue(const QString &wanted)
{
    const std::vector<PrintQueue> queues = print_queues();
    const bool by_default = wanted == QStringLiteral("default");
    const auto found = std::find_if(queues.begin(), queues.end(), [&](const PrintQueue &queue) {
        // With "default" only the default flag is matched, never a queue with that name.
        return by_default ? queue.is_default : queue.name == wanted;
    });
    if (found == queues.end()) {
        const QString missing = by_default ? QStringLiteral("没有默认打印机")
                                           : QStringLiteral("打印机“%1”不存在").arg(wanted);
        // Example: asking for A when only B and C exist gives 打印机“A”不存在；现有的打印机：B、C。
        return {{}, missing + QStringLiteral("；") + queue_list(queues) + QStringLiteral("。")};
    }
    if (found->stopped || !found->accepting) {
        // A queue that is both stopped and refusing jobs is reported as 已停用.
        const QString state = found->stopped ? QStringLiteral("已停用") : QStringLiteral("不接受打印作业");
        return {{}, QStringLiteral("打印机“%1”%2；").arg(found->name, state) + queue_list(queues) + QStringLiteral("。")};
    }
    return {found->name, {}};
}

QString print_system_refusal()
{
#if HEMO_HAVE_CUPS
    // Every answer of the print system, success too, replaces this thread's last status, and
    // handing the job over is the print engine's last request.
    if (cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST)
        return {};
    // Reached only for statuses from bad request upward, the client and server errors.
    return QString::fromUtf8(cupsLastErrorString());
#else
    return {};
#endif
}

}  // namespace hemo
