#pragma once

#include <string>
#include <vector>

// The igneous rock identification key: yes/no questions on texture and
// mineral content lead to a rock name in a table of thirteen chemistry rows
// (granite to peridotite, and the glasses) by four textures, with the rock's
// accessory minerals, occurrences and typical composition.

enum class TAcidity { Acidic, Acidibasic, Basic_Sodic, Basic_Calcic, Undefined_Acidity };

// The question texts 1 to 13; "\r" separates paragraphs (a single carriage
// return, no line feed).
const std::string& Igneous_Question_Text(int question);

// What the question label reads once the key has answered.
inline constexpr const char* Igneous_Finished_Text = "Click Reset button to start new query ...";

// The name in the rock table at a chemistry row (1 to 13) and texture
// column (1 phaneritic, 2 porphyritic with phaneritic groundmass,
// 3 porphyritic with aphanitic groundmass, 4 aphanitic).
const std::string& Igneous_Rock_Name(int chemistry, int texture);

class TIgneousKey {
 public:
  TIgneousKey() { Reset(); }

  // Clears both texts and asks the first question (3, "mostly crystalline").
  void Reset();
  // Records the answer to the current question in the summary and moves to
  // the next question or to the answer. Nothing happens once answered.
  void Answer(bool yes);

  // The question being asked; 0 once the key has answered.
  int Current_Question() const { return m_question; }
  bool Finished() const { return m_question == 0; }
  // The question text, or Igneous_Finished_Text.
  const std::string& Question() const;
  // One line per answer given.
  const std::vector<std::string>& Summary() const { return m_summary; }
  // The answer's lines (empty until answered): classification, accessories,
  // occurrences and chemistry, each followed by an empty line but the last.
  const std::vector<std::string>& Answer_Lines() const { return m_answer; }

  TAcidity Acidity = TAcidity::Undefined_Acidity;
  bool Is_Crystalline = false;
  int chemistry = 0;
  int texture = 0;
  int accessories = 0;

 private:
  void ask(int question) { m_question = question; }
  void by_acidity(int acidic, int acidibasic, TAcidity named, int named_row);
  void Show_Answer();

  int m_question = 3;
  std::vector<std::string> m_summary;
  std::vector<std::string> m_answer;
};
