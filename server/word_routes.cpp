// Words for the browser: the lessons, each word's pinyin and sound, and sheets as PDF.

#include "pinyin/words.h"
#include "server/route_guard.h"
#include "server/server_state.h"
#include "server/sheet_pdf.h"
#include "study/record_word.h"
#include "support/text/codec.h"

namespace hemo {
namespace {

constexpr size_t words_per_request = 200;

// Pinyin is looked up on the word's GBK form. The line comes back with trailing spaces, which are
// cut before it is turned into UTF-8 for the JSON.
std::string pinyin_of(const QString &word)
{
    std::string line = pinyin_line_of_word(codec::qstring_to_gbk(word));
    while (line.ends_with(' '))
        line.pop_back();
    return codec::gbk_to_utf8(line);
}

nlohmann::json words_with_pinyin(const QStringList &words)
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString &word : words)
        list.push_back({{"word", word.toStdString()}, {"pinyin", pinyin_of(word)}});
    return list;
}

void list_lessons(const ServerState &state, httplib::Response &response)
{
    nlohmann::json lessons = nlohmann::json::array();
    // A lesson's id is its index in state.lessons, the same number lesson_words takes back.
    for (size_t i = 0; i < state.lessons.size(); ++i)
        lessons.push_back({{"id", i}, {"title", state.lessons[i].title.toStdString()},
                           {"count", state.lessons[i].words.size()}});
    reply_json(response, {{"lessons", lessons}});
}

void lesson_words(const ServerState &state, const httplib::Request &request, httplib::Response &response)
{
    bool number = false;
    // A missing or non-numeric id fails toLongLong and gets the same 404 as an id past the last
    // lesson.
    const qsizetype id = QString::fromStdString(request.get_param_value("id")).toLongLong(&number);
    if (!number || id < 0 || size_t(id) >= state.lessons.size())
        return reply_error(response, 404, QStringLiteral("没有这一课"));
    const ServerLesson &lesson = state.lessons[size_t(id)];
    reply_json(response, {{"title", lesson.title.toStdString()}, {"words", words_with_pinyin(lesson.words)}});
}

// The words of a list from outside, each checked as the record checks it; a message instead
// when one is unfit.
std::variant<QStringList, QString> checked_words(const QStringList &words, size_t most)
{
    // The count is checked before the content. With most at 200, an empty list or one of 201 words
    // gets the count message before any word is examined.
    if (words.isEmpty() || size_t(words.size()) > most)
        return QStringLiteral("字词须为 1 到 %1 个").arg(most);
    for (const QString &word : words)
        if (const QString problem = record_word_problem(word); !problem.isEmpty())
            return QStringLiteral("“%1”不能用：%2").arg(word.left(record_word_max_characters), problem);
    return words;
}

void typed_words_pinyin(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<nlohmann::json> body = json_object_body(request, response);
    if (!body)
        return;
    const nlohmann::json list = body->value("words", nlohmann::json());
    QStringList words;
    // If the words field is not an array or holds more than 200 entries, the loop walks a null
    // value, which yields nothing; the empty list then fails checked_words with the count message.
    for (const nlohmann::json &word : list.is_array() && list.size() <= words_per_request ? list : nlohmann::json())
        words << text_of(word);
    const auto checked = checked_words(words, words_per_request);
    if (const QString *problem = std::get_if<QString>(&checked))
        return reply_error(response, 400, *problem);
    reply_json(response, {{"words", words_with_pinyin(words)}});
}

void word_sound(ServerState &state, const httplib::Request &request, httplib::Response &response)
{
    const QString word = QString::fromStdString(request.get_param_value("word"));
    // The word is checked as a record word before any speaking, so the engine only sees words the
    // record would accept.
    if (const QString problem = record_word_problem(word); !problem.isEmpty())
        return reply_error(response, 400, problem);
    const WordSound sound = state.audio.sound_of(word);
    // A 503 covers both a machine with no voice and a failed reading; sound_of puts the reason in
    // error either way.
    if (!sound.error.isEmpty())
        return reply_error(response, 503, sound.error);
    // The same word sounds the same for a while; a second reading need not ask again.
    response.set_header("Cache-Control", "private, max-age=3600");
    response.set_content(sound.audio.toStdString(), sound.mime_type.toStdString());
}

std::optional<SheetOrder> sheet_order_of(const httplib::Request &request, QString &problem)
{
    SheetOrder order;
    const std::optional<SheetKind> kind =
        sheet_kind_from_name(QString::fromStdString(request.get_param_value("kind")));
    const QStringList words =
        QString::fromStdString(request.get_param_value("words")).split(u',', Qt::SkipEmptyParts);
    const auto checked = checked_words(words, sheet_order_max_words);
    if (const QString *unfit = std::get_if<QString>(&checked))
        problem = *unfit;
    else if (!kind)
        problem = QStringLiteral("没有这种字帖");
    // problem must come in empty. A word problem is reported in preference to an unknown kind, and
    // *kind below is read only when neither was found.
    if (!problem.isEmpty())
        return std::nullopt;
    order.words = words;
    order.options.kind = *kind;
    // Tracing and pinyin are on unless the parameter is exactly "0"; hollow is off unless it is
    // exactly "1".
    order.options.tracing = request.get_param_value("tracing") != "0";
    order.options.show_pinyin = request.get_param_value("pinyin") != "0";
    order.options.hollow = request.get_param_value("hollow") == "1";
    const int copies = QString::fromStdString(request.get_param_value("copies")).toInt();
    // The has_param check matters because toInt of a missing parameter gives 0, which is in range;
    // without it, a missing copies parameter would mean zero copies instead of all_tracing_copies.
    // Values such as 12 or -1 also fall back.
    order.options.tracing_copies =
        copies >= 0 && copies <= 11 && request.has_param("copies") ? copies : all_tracing_copies;
    return order;
}

void sheet(ServerState &state, const httplib::Request &request, httplib::Response &response)
{
    QString problem;
    const std::optional<SheetOrder> order = sheet_order_of(request, problem);
    if (!order)
        return reply_error(response, 400, problem);
    // Each sheet is built while holding state.pdf_mutex, so concurrent sheet requests are served
    // one after another.
    const std::lock_guard lock(state.pdf_mutex);
    const SheetPdf pdf = make_sheet_pdf(*order);
    if (!pdf.error.isEmpty())
        return reply_error(response, 500, pdf.error);
    // inline asks the browser to show the PDF rather than save it, under the name sheet.pdf.
    response.set_header("Content-Disposition", "inline; filename=\"sheet.pdf\"");
    response.set_content(pdf.pdf.toStdString(), "application/pdf");
}

}  // namespace

void add_word_routes(ServerState &state)
{
    httplib::Server &http = *state.http;
    Sessions &sessions = state.sessions;
    // Each lambda captures state by reference, so state must outlive the HTTP server. Only the
    // pinyin route, which works on typed words rather than stored lessons, asks for
    // Access::change; the others need a session.
    http.Get("/api/lessons", guarded(sessions, Access::session,
                                     [&state](const httplib::Request &, httplib::Response &response,
                                              const ServerSession &) { list_lessons(state, response); }));
    http.Get("/api/lesson", guarded(sessions, Access::session,
                                    [&state](const httplib::Request &request, httplib::Response &response,
                                             const ServerSession &) { lesson_words(state, request, response); }));
    http.Post("/api/pinyin", guarded(sessions, Access::change,
                                     [](const httplib::Request &request, httplib::Response &response,
                                        const ServerSession &) { typed_words_pinyin(request, response); }));
    http.Get("/api/audio", guarded(sessions, Access::session,
                                   [&state](const httplib::Request &request, httplib::Response &response,
                                            const ServerSession &) { word_sound(state, request, response); }));
    http.Get("/sheet.pdf", guarded(sessions, Access::session,
                                   [&state](const httplib::Request &request, httplib::Response &response,
                                            const ServerSession &) { sheet(state, request, response); }));
}

}  // namespace hemo
