#pragma once

// Help topics with their questions, and the FAQ answer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/Record.h"

namespace yumbora {

// One question of a help topic (a reference record).
struct QuestionModel {
  std::string question;
  std::string answer;
  std::int64_t id = 0;
};

// One help topic (a reference record).
struct HelpModel {
  std::string name;
  std::int64_t id = 0;
  std::vector<std::shared_ptr<QuestionModel>> accountAnswer;
};

struct FQAQuestionModel {
  std::int64_t id = 0;
  std::string question;
  std::string answer;
};

struct FQAModel {
  std::int64_t id = 0;
  std::vector<FQAQuestionModel> data;
};

YUMBORA_DECLARE_RECORD(QuestionModel);
YUMBORA_DECLARE_RECORD(HelpModel);
YUMBORA_DECLARE_RECORD(FQAQuestionModel);
YUMBORA_DECLARE_RECORD(FQAModel);

}  // namespace yumbora
