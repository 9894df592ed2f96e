/*
 * Binds the help and FAQ structs to the JSON keys they are read from, one field table per record.
 * QuestionModel and FQAQuestionModel are the element records of the lists in HelpModel and
 * FQAModel. The key account_answer fills accountAnswer, the one key here spelled differently from
 * its member.
 */
#include "models/HelpRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

YUMBORA_DEFINE_RECORD(QuestionModel, text("question", &QuestionModel::question, 1),
                      integer("id", &QuestionModel::id, 2), text("answer", &QuestionModel::answer, 3))

// A malformed question list empties the list; the topic still decodes.
YUMBORA_DEFINE_RECORD(HelpModel, text("name", &HelpModel::name, 1), integer("id", &HelpModel::id, 2),
                      list("account_answer", &HelpModel::accountAnswer, Nested::Drop, 3))

YUMBORA_DEFINE_RECORD(FQAQuestionModel, integer("id", &FQAQuestionModel::id, 1),
                      text("question", &FQAQuestionModel::question, 2), text("answer", &FQAQuestionModel::answer, 3))

YUMBORA_DEFINE_RECORD(FQAModel, integer("id", &FQAModel::id, 1), list("data", &FQAModel::data, Nested::Drop, 2))

}  // namespace yumbora
