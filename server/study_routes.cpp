// The study record from the browser: the children, the due words and the next days' counts,
// and saving a checked dictation.

#include "server/route_guard.h"
#include "server/server_state.h"
#include "study/record_word.h"

namespace hemo {
namespace {

// The most answers one save may carry: a long dictation, with room to spare.
constexpr size_t answers_per_save = 200;
// The number of days after the asked day that due_in_next_days counts for the reply's next_days.
constexpr int days_ahead = 7;

// Runs on the record keeper's thread and blocks until it finishes, so references to the request
// and response stay valid. A record that is not ready answers 503 with its problem, and `work`
// never runs.
template <class Work>
void with_record(ServerState &state, httplib::Response &response, Work work)
{
    state.record.run([&](StudyRecord &record) {
        if (!record.ready())
            return reply_error(response, 503, record.problem());
        work(record);
    });
}

// Only a JSON integer equal to an existing child's id passes, so a string, a float or an unknown
// number gives nothing. The search walks all children.
std::optional<qint64> known_child(StudyRecord &record, const nlohmann::json &id)
{
    if (!id.is_number_integer())
        return std::nullopt;
    for (const StudyChild &child : record.children())
        if (child.id == id.get<qint64>())
            return child.id;
    return std::nullopt;
}

void list_children(StudyRecord &record, httplib::Response &response)
{
    nlohmann::json children = nlohmann::json::array();
    for (const StudyChild &child : record.children())
        children.push_back({{"id", child.id}, {"name", child.name.toStdString()}});
    reply_json(response, {{"children", children}});
}

void add_child(StudyRecord &record, const nlohmann::json &body, httplib::Response &response)
{
    // A missing or non-string name becomes an empty QString and goes through the same word check
    // as any other name.
    const QString name = text_of(body.value("name", nlohmann::json()));
    if (const QString problem = record_word_problem(name); !problem.isEmpty())
        return reply_error(response, 400, QStringLiteral("名字不能用：%1").arg(problem));
    StudyChild made;
    // A refusal from the record itself is reported as 400 with the record's message.
    if (const StudyError error = record.add_child(name, &made))
        return reply_error(response, 400, error.message);
    reply_json(response, {{"id", made.id}, {"name", made.name.toStdString()}});
}

// The day whose due words are asked for: today, or a day of the coming year ("day=2026-03-05"),
// to see what a review will bring.
std::optional<QDate> day_asked(const httplib::Request &request)
{
    const QDate today = QDate::currentDate();
    if (!request.has_param("day"))
        return today;
    const QDate day = QDate::fromString(QString::fromStdString(request.get_param_value("day")), Qt::ISODate);
    // A day before today, a day more than a year ahead, or text that is not an ISO date gives
    // nothing, and the route answers 400.
    if (!day.isValid() || day < today || day > today.addYears(1))
        return std::nullopt;
    return day;
}

void due_words(StudyRecord &record, const httplib::Request &request, httplib::Response &response)
{
    const std::string id = request.get_param_value("child");
    // The parameter must be 1 to 17 decimal digits, so std::stoll can neither throw nor overflow,
    // since 17 digits stay far inside qint64. Its result converts to a JSON integer for
    // known_child.
    const bool digits = !id.empty() && id.size() < 18 && id.find_first_not_of("0123456789") == std::string::npos;
    const std::optional<qint64> child = digits ? known_child(record, std::stoll(id)) : std::nullopt;
    if (!child)
        return reply_error(response, 404, QStringLiteral("没有这个孩子"));
    const std::optional<QDate> day = day_asked(request);
    if (!day)
        return reply_error(response, 400, QStringLiteral("日期须为今天起一年之内"));
    // Despite its name this holds the asked day, which may lie in the future.
    const QDate today = *day;
    nlohmann::json words = nlohmann::json::array();
    for (const DueWord &due : record.due_words(*child, today))
        words.push_back({{"word", due.word.toStdString()}, {"due", due.due.toString(Qt::ISODate).toStdString()}});
    reply_json(response, {{"words", words}, {"next_days", record.due_in_next_days(*child, today, days_ahead)}});
}

// The answers of a save, each checked; an error message instead when one is unfit.
std::variant<std::vector<StudyResult>, QString> answers_of(const nlohmann::json &list, const QDateTime &now)
{
    // A save must carry from 1 to answers_per_save answers. An empty list is refused rather than
    // saved as nothing.
    if (!list.is_array() || list.empty() || list.size() > answers_per_save)
        return QStringLiteral("答案须为 1 到 %1 条").arg(answers_per_save);
    std::vector<StudyResult> results;
    for (const nlohmann::json &answer : list) {
        // Each answer must be an object with a boolean `right`. The first unfit answer rejects the
        // whole save, so no partial set reaches the record.
        if (!answer.is_object() || !answer.value("right", nlohmann::json()).is_boolean())
            return QStringLiteral("答案的格式不对");
        const QString word = text_of(answer.value("word", nlohmann::json()));
        if (const QString problem = record_word_problem(word); !problem.isEmpty())
            return QStringLiteral("“%1”不能保存：%2").arg(word.left(record_word_max_characters), problem);
        // Every answer of one save gets the same time and is marked as dictation.
        results.push_back({word, now, answer["right"].get<bool>(), StudyHow::dictation});
    }
    return results;
}

void save_answers(StudyRecord &record, const nlohmann::json &body, httplib::Response &response)
{
    const std::optional<qint64> child = known_child(record, body.value("child", nlohmann::json()));
    if (!child)
        return reply_error(response, 404, QStringLiteral("没有这个孩子"));
    // One timestamp goes both into each result and into record(), so the whole save counts as a
    // single moment.
    const QDateTime now = QDateTime::currentDateTime();
    auto answers = answers_of(body.value("answers", nlohmann::json()), now);
    if (const QString *problem = std::get_if<QString>(&answers))
        return reply_error(response, 400, *problem);
    const auto &results = std::get<std::vector<StudyResult>>(answers);
    // A busy record, held by another program, maps to 503, and any other failure maps to 500.
    if (const StudyError error = record.record(*child, results, now))
        return reply_error(response, error.failure == StudyFailure::busy ? 503 : 500, error.message);
    reply_json(response, {{"saved", results.size()}});
}

}  // namespace

// Registers the study API. Reads are session routes and writes are change routes that need the
// CSRF header. Handlers capture state by reference, so it must outlive the server.
void add_study_routes(ServerState &state)
{
    httplib::Server &http = *state.http;
    http.Get("/api/children", guarded(state.sessions, Access::session,
                                      [&state](const httplib::Request &, httplib::Response &response,
                                               const ServerSession &) {
                                          with_record(state, response,
                                                      [&](StudyRecord &record) { list_children(record, response); });
                                      }));
    http.Post("/api/children", guarded(state.sessions, Access::change,
                                       [&state](const httplib::Request &request, httplib::Response &response,
                                                const ServerSession &) {
                                           // A wrong content type or bad JSON has already set the
                                           // reply, and the record is then not touched.
                                           const std::optional<nlohmann::json> body = json_object_body(request, response);
                                           if (body)
                                               with_record(state, response, [&](StudyRecord &record) {
                                                   add_child(record, *body, response);
                                               });
                                       }));
    http.Get("/api/due", guarded(state.sessions, Access::session,
                                 [&state](const httplib::Request &request, httplib::Response &response,
                                          const ServerSession &) {
                                     with_record(state, response,
                                                 [&](StudyRecord &record) { due_words(record, request, response); });
                                 }));
    http.Post("/api/answers", guarded(state.sessions, Access::change,
                                      [&state](const httplib::Request &request, httplib::Response &response,
                                               const ServerSession &) {
                                          const std::optional<nlohmann::json> body = json_object_body(request, response);
                                          if (body)
                                              with_record(state, response, [&](StudyRecord &record) {
                                                  save_answers(record, *body, response);
                                              });
                                      }));
}

}  // namespace hemo
