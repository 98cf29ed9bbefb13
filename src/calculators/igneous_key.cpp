/*
 * Names an igneous rock by walking through yes/no questions and then building a text answer. Each
 * answer adds a line to the summary, may settle the acidity, chemistry row, texture column or
 * accessory entry, and either asks the next question or shows the result. Chemistry and texture
 * are one-based positions in the rock table. They must both be set by the time the result is
 * built, and every route through the questions does so. Reset starts a new run at question 3.
 */
#include "calculators/igneous_key.h"

#include <array>

#include "core/text_conversions.h"

namespace {

// The position plus one is the question number used in Answer's switch, so inserting or reordering
// a text means renumbering the cases and the ask calls.
const std::array<std::string, 13> question_texts = {
    "Is groundmass aphanitic?\r\rGroundmass is the fine-grained material that surrounds the larger crystals or "
    "particles.  The crystal constituents within the groundmass of an aphanitic rock are too small to be "
    "distinguished with the unaided eye.",
    "Is rock coarsely cellular?",
    "Is rock mostly crystalline?\r\rNote: In a crystalline rock, constituents may be distinguished with the unaided "
    "eye.",
    "Is rock dark-colored?",
    "Does rock contain >10% feldspathoid?\r\rNote: Feldspathoids are a group of minerals (e.g. leucite, nepheline, "
    "and sodalite) that are similar in composition to the feldspars, but contain less silica.",
    "Is potash feldspar > 10% of total feldspar?\r\rNote: Plagioclase Feldspar (a.k.a. Soda-Lime Feldspars, "
    "K-Spars) include albite, oligoclase, andesine, labradorite, bytownite, and anorthite.",
    "Is texture phaneritic - equigranular?\r\rPhaneritic: Essential minerals can be distinguished with the unaided "
    "eye.\r\rEssential Minerals: Mineral constituents that are used to classify and name rock.\r\rEquigranular: "
    "Mineral particles are of the same general size.",
    "Is plagioclase feldspar > 2/3 of total feldspar?\r\rNote: Plagioclase Feldspar (a.k.a. Soda-Lime Feldspars, "
    "Lime-Soda Feldspars, K-Spars) include albite, oligoclase, andesine, labradorite, bytownite, and anorthite.",
    "Is texture porphyritic?\r\rNote: Porphyritic = Largest crystals are enclosed in fine-grained groundmass which "
    "may be crystalline or glassy.",
    "Is potash feldspar (\"K-Spar\") > 2/3 of total feldspar?\r\rNote: Potash feldspars include orthoclase and "
    "microcline.",
    "Is rock chiefly pyroxene and/or olivine?\r\rNote: Pyroxenes = Dark-colored minerals (e.g. augite, diopside, and "
    "acmite).",
    "Does rock contain > 10% quartz ?",
    "Is plagioclase feldspar sodic?\r\rNote: Albite is the sodium-rich feldspar end member while Anorthite is the "
    "calcium rich end member.",
};

struct TRockRow {
  // For crystalline rock the columns are: equigranular, porphyritic with a coarser groundmass,
  // porphyritic with an aphanitic groundmass, and neither equigranular nor porphyritic. The glass
  // row uses the same columns for other textures.
  std::array<std::string, 4> names;
  // SiO2, Al2O3, Fe2O3, FeO, MgO, CaO, Na2O, K2O in weight percent.
  std::array<double, 8> oxides;
};

// Answer stores these row numbers, counted from 1, as literals, so the order is fixed. Rows 7 and
// 8 share their dacite names but differ in oxides. The last row has no oxides, and Show_Answer
// returns before it would read them.
const std::array<TRockRow, 13> rock_table = {{
    {{"Granite", "Granite Porphyry", "Rhyolite Porphyry", "Rhyolite"}, {71.5, 14.0, 1.5, 1.4, 0.6, 1.6, 3.4, 4.3}},
    {{"Syenite", "Syenite Porphyry", "Trachyte Porphyry", "Trachyte"}, {60.4, 17.0, 2.7, 2.9, 1.8, 3.7, 4.2, 5.1}},
    {{"Nepheline Syenite", "Nepheline Syenite Porphyry", "Phonolite Porphyry", "Phonolite"},
     {56.0, 19.2, 2.9, 1.6, 0.6, 2.0, 8.5, 5.3}},
    {{"Quartz Monzonite", "Quartz Monzonite Porphyry", "Quartz Latite Porphyry", "Quartz Latite"},
     {66.8, 15.8, 2.3, 1.3, 1.0, 2.8, 3.7, 4.2}},
    {{"Monzonite", "Monzonite Porphyry", "Latite Porphyry", "Latite"}, {57.0, 17.1, 3.4, 3.6, 2.3, 5.4, 4.7, 3.7}},
    {{"Nepheline Monzonite", "Nepheline Monzonite Porphyry", "Nepheline Latite Porphyry", "Nepheline Latite"},
     {54.1, 21.0, 1.8, 3.3, 1.1, 3.2, 6.2, 5.9}},
    {{"Granodiorite", "Granodiorite Porphyry", "Dacite Porphyry", "Dacite"},
     {65.3, 16.1, 2.1, 2.3, 1.7, 3.9, 3.8, 2.7}},
    {{"Quartz Diorite", "Quartz Diorite Porphyry", "Dacite Porphyry", "Dacite"},
     {61.6, 16.2, 2.5, 3.8, 2.8, 5.4, 3.4, 2.1}},
    {{"Diorite", "Diorite Porphyry", "Andesite Porphyry", "Andesite"}, {58.2, 17.0, 3.2, 3.7, 3.5, 6.3, 3.5, 2.1}},
    {{"Gabbro", "Gabbro Porphyry", "Basalt Porphyry", "Basalt"}, {48.6, 16.8, 4.8, 6.0, 5.1, 8.9, 3.7, 1.9}},
    {{"Theralite", "Theralite Porphyry", "Tephrite Porphyry", "Tephrite"}, {47.4, 15.4, 4.9, 5.4, 5.0, 9.7, 3.8, 3.5}},
    {{"Peridotite", "Peridotite Porphyry", "Limburgite Porphyry", "Limburgite"},
     {41.1, 4.8, 4.0, 7.1, 32.2, 4.4, 0.5, 1.0}},
    {{"Obsidian", "Vitrophyre", "Pumice", "Scoria"}, {}},
}};

// Chosen by the number in accessories; the sixth is for glass.
const std::array<const char*, 6> accessory_texts = {
    "Hornblende, biotite, pyroxene, muscovite, Na-amphibole, sodalite, tourmaline, & aegirine.",
    "Hornblende, biotite, pyroxene, aegirine, & Na-amphiboles.",
    "Hornblende, biotite, pyroxene, amphibole, & feldspathoid.",
    "Pyroxene, uralite, olivine, hornblende, biotite, quartz, analcite, & aegirine.",
    "Serpentine, biotite, iron ore, & hornblende.",
    "Not applicable.",
};

// The first four follow the texture columns. The fifth is for glass and is reached by the change
// of texture in Show_Answer.
const std::array<const char*, 5> occurrence_texts = {
    "Batholiths, lopoliths, stocks, large laccoliths, thick dikes, and sills.",
    "Laccoliths, dikes, sills, plugs, small, stocks, margins of larger masses.",
    "Dikes, sills, laccoliths, surface flows, welded tuffs, margins of large masses.",
    "Dikes, sills, surface flows, welded tuffs, margins of larger masses.",
    "Surface flows, margins of dikes and sills, and welded tuffs.",
};

// In the same order as the oxides of a rock row, since one index walks both.
const std::array<const char*, 8> oxide_labels = {"   SiO2  = ", "   Al2O3 = ", "   Fe2O3 = ", "   FeO   = ",
                                                 "   MgO  = ",  "   CaO  = ",  "   Na2O = ",  "   K2O  = "};

// Must equal the number of rows in the rock table: it marks the last row as glass and is also the
// upper bound for name lookups.
constexpr int glass_row = 13;

// Takes a one-based position and falls back to the last entry when it is out of range: 0 or 7 on
// the six accessory texts gives the sixth.
template <typename Array>
auto in_range(const Array& texts, int one_based) {
  const std::size_t index = one_based >= 1 && static_cast<std::size_t>(one_based) <= texts.size()
                                ? static_cast<std::size_t>(one_based - 1)
                                : texts.size() - 1;
  return texts[index];
}

}  // namespace

const std::string& Igneous_Question_Text(int question) {
  // A static string, so the returned reference stays valid after the call.
  static const std::string none;
  if (question < 1 || question > static_cast<int>(question_texts.size())) return none;
  return question_texts[static_cast<std::size_t>(question - 1)];
}

// Chemistry 10 with texture 4 gives "Basalt"; a position outside the table gives an empty name.
const std::string& Igneous_Rock_Name(int chemistry, int texture) {
  static const std::string none;
  if (chemistry < 1 || chemistry > glass_row || texture < 1 || texture > 4) return none;
  return rock_table[static_cast<std::size_t>(chemistry - 1)].names[static_cast<std::size_t>(texture - 1)];
}

const std::string& TIgneousKey::Question() const {
  static const std::string finished = Igneous_Finished_Text;
  return Finished() ? finished : Igneous_Question_Text(m_question);
}

// Chemistry, texture and accessories are not cleared here, because each route writes them again
// before the result is shown. A new route has to do the same.
void TIgneousKey::Reset() {
  m_summary.clear();
  m_answer.clear();
  Acidity = TAcidity::Undefined_Acidity;
  ask(3);
}

// Picks a row for the acidity found earlier. The third class differs by question: calcic for
// feldspathoids, sodic for quartz. With no match, chemistry keeps its value.
void TIgneousKey::by_acidity(int acidic, int acidibasic, TAcidity named, int named_row) {
  if (Acidity == TAcidity::Acidic)
    chemistry = acidic;
  else if (Acidity == TAcidity::Acidibasic)
    chemistry = acidibasic;
  else if (Acidity == named)
    chemistry = named_row;
}

// Basalt, for example, takes these answers: crystalline yes; ultramafic, potash over 2/3 no;
// plagioclase over 2/3 yes; potash over 10%, sodic, feldspathoid, equigranular, porphyritic no.
// That sets chemistry 10 and texture 4.
void TIgneousKey::Answer(bool yes) {
  const auto note = [this](const char* line) { m_summary.emplace_back(line); };
  switch (m_question) {
    case 1:
      note(yes ? "Rock has aphanitic groundmass." : "Rock does not have aphanitic groundmass.");
      // Reached from question 9 for a crystalline porphyritic rock, so the groundmass alone
      // decides between the two porphyry columns.
      texture = yes ? 3 : 2;
      Show_Answer();
      break;
    case 2:
      note(yes ? "Rock is coarsely cellular (scoria)." : "Rock is not coarsely cellular (obsidian).");
      texture = yes ? 4 : 1;
      Show_Answer();
      break;
    case 3:
      // Kept for question 9, which both glassy and crystalline rocks can reach and which reads the
      // answer differently for each.
      Is_Crystalline = yes;
      if (yes) {
        note("Rock is mostly crystalline.");
        ask(11);
      } else {
        note("Rock is not crystalline (glass).");
        accessories = 6;
        // The row is now settled for glass; the questions that follow choose among its four names.
        chemistry = glass_row;
        ask(4);
      }
      break;
    case 4:
      note(yes ? "Rock is dark-colored." : "Rock is not dark-colored.");
      ask(yes ? 2 : 9);
      break;
    case 5:
      if (yes) {
        note("Rock has > 10% feldspathoids.");
        // Rows 3, 6 and 11 are the feldspathoid-bearing rocks; the other branch picks 2, 5 or 10,
        // their counterparts without it.
        by_acidity(3, 6, TAcidity::Basic_Calcic, 11);
      } else {
        note("Rock has < 10% feldspathoids.");
        by_acidity(2, 5, TAcidity::Basic_Calcic, 10);
      }
      ask(7);
      break;
    case 6:
      if (yes) {
        note("Potash feldspar > 10% of total feldspar.");
        accessories = 3;
        // Granodiorite is settled here without the quartz question, so acidity stays undefined on
        // this route.
        chemistry = 7;
        ask(7);
      } else {
        note("Potash feldspar < 10% of total feldspar.");
        ask(13);
      }
      break;
    case 7:
      if (yes) {
        note("Rock has phaneritic (equigranular) texture.");
        texture = 1;
        Show_Answer();
      } else {
        note("Rock does not have phaneritic (equigranular) texture.");
        ask(9);
      }
      break;
    case 8:
      if (yes) {
        note("Plagioclase feldspar is > 2/3 of total feldspar.  Rock is therefore basic.");
        ask(6);
      } else {
        note("Plagioclase feldspar is not > 2/3 of total feldspar?  Rock is therefore acidibasic.");
        accessories = 2;
        Acidity = TAcidity::Acidibasic;
        ask(12);
      }
      break;
    case 9:
      note(yes ? "Rock is porphyritic (vitrophyre)." : "Rock is not porphyritic (pumice).");
      // A crystalline porphyritic rock has two possible columns and needs the groundmass question
      // first.
      if (yes && Is_Crystalline) {
        ask(1);
      } else {
        // Yes means glass here, giving vitrophyre. No gives the fourth column for crystalline rock
        // and pumice for glass.
        texture = yes ? 2 : (Is_Crystalline ? 4 : 3);
        Show_Answer();
      }
      break;
    case 10:
      if (yes) {
        note("Potash feldspar > 2/3 of total feldspar.  Rock is therefore acidic.");
        Acidity = TAcidity::Acidic;
        accessories = 1;
        ask(12);
      } else {
        note("Potash feldspar is not > 2/3 of total feldspar.  Rock is therefore not acidic.");
        ask(8);
      }
      break;
    case 11:
      if (yes) {
        note("Rock is olivine/pyroxene (ultramafic).");
        accessories = 5;
        // Peridotite needs no feldspar or quartz questions, so the texture follows directly.
        chemistry = 12;
        ask(7);
      } else {
        note("Rock is not ultramafic (olivine/pyroxene).");
        ask(10);
      }
      break;
    case 12:
      if (yes) {
        note("Rock has > 10% quartz.");
        by_acidity(1, 4, TAcidity::Basic_Sodic, 8);
        ask(7);
      } else {
        note("Rock has < 10% quartz.");
        if (Acidity == TAcidity::Basic_Sodic) {
          // Diorite still needs its texture: the texture questions decide
          // the name as on every other branch, rather than a texture left
          // over from an earlier query.
          chemistry = 9;
          ask(7);
        } else {
          // Acidic and acidibasic rocks with little quartz are split further by their feldspathoid
          // content.
          ask(5);
        }
      }
      break;
    case 13:
      if (yes) {
        note("Plagioclase feldspar is sodic (not calcic).");
        accessories = 3;
        Acidity = TAcidity::Basic_Sodic;
        ask(12);
      } else {
        note("Plagioclase feldspar is calcic (not sodic).");
        accessories = 4;
        Acidity = TAcidity::Basic_Calcic;
        // A calcic rock skips the quartz question, as no quartz-bearing row exists for it in
        // by_acidity's choices.
        ask(5);
      }
      break;
    // After the result the question number is 0, so further answers change nothing.
    default:
      break;
  }
}

void TIgneousKey::Show_Answer() {
  m_question = 0;
  m_answer.clear();
  // The name must be looked up before texture is changed below, because 5 is outside the name
  // columns and would give an empty name.
  std::string classification = "Rock Classification: " + Igneous_Rock_Name(chemistry, texture);
  // The prefix takes 21 characters, leaving 30 for the name. The longest in the table has 28, so
  // none is cut at present.
  if (classification.size() > 51) classification.resize(51);
  m_answer.push_back(classification);
  m_answer.emplace_back();
  if (chemistry == glass_row) accessories = 6;
  m_answer.push_back(std::string("Accessories: ") + in_range(accessory_texts, accessories));
  m_answer.emplace_back();
  // Sends glass to the fifth occurrence text, whichever of its four names was chosen.
  if (chemistry == glass_row) texture = 5;
  m_answer.push_back(std::string("Occurrences: ") + in_range(occurrence_texts, texture));
  m_answer.emplace_back();
  m_answer.emplace_back("Chemistry:");
  // The range tests also protect the table index below.
  if (chemistry == glass_row || chemistry < 1 || chemistry > glass_row) {
    m_answer.emplace_back("Due to their nature, any listing of a typical chemistry for glasses would be meaningless.");
    return;
  }
  const TRockRow& row = rock_table[static_cast<std::size_t>(chemistry - 1)];
  for (std::size_t i = 0; i < oxide_labels.size(); ++i)
    m_answer.push_back(oxide_labels[i] + Real_To_Text(1, row.oxides[i]) + "%");
}
