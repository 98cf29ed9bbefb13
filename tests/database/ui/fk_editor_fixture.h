#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "database/dict_data.h"
#include "database/dict_fixture.h"
#include "database/project_db_fixture.h"

namespace ov_test {

// The sample project open on one provider with its data dictionary, and a
// lithology type table of three types: Clay (G-value 1, used by three
// Lithology rows of B-1), Sand (2, used once) and Gravel (3, unused).
class EditorProjectTest : public ProjectDbTest {
 protected:
  TSampleProject sample;
  std::int64_t clay = 0, sand = 0, gravel = 0;

  void SetUp() override {
    ProjectDbTest::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path master = environment->root() / "master";
    Copy_Dictionary(Shipped_Dictionary(), master);
    Copy_Dictionary(Shipped_Dictionary(), project / "System");
    dmDict = TdmDict::CreateMstr();
    dmDict->Config_Folder = master.string();
    dmDict->OpenDictionary((project / "System").string());
    sample = Open_Sample();
    clay = Add_Type("LithType", "Clay", 1);
    sand = Add_Type("LithType", "Sand", 2);
    gravel = Add_Type("LithType", "Gravel", 3);
    for (double top : {0.0, 2.0, 4.0}) Add_Layer(sample.B1, clay, top, top + 2);
    Add_Layer(sample.B1, sand, 6, 8);
  }
  void TearDown() override {
    dmDict.reset();
    ProjectDbTest::TearDown();
  }

  std::int64_t Add_Type(const std::string& table, const std::string& name, double gvalue) {
    db.Execute("INSERT INTO [" + table + "] ([Name], [GValue], [ShowInLegend], [PatternTypeId]) VALUES (:n, :g, :s, 0)",
               {{"n", TDbValue::Text(name)}, {"g", TDbValue::Real(gvalue)}, {"s", TDbValue::Boolean(true)}});
    return Scalar("SELECT [" + std::string(table == "LithType" ? "LithTypeId" : "StratTypeId") + "] FROM [" + table +
                      "] WHERE [Name] = :n",
                  {{"n", TDbValue::Text(name)}})
        .AsInteger();
  }
  void Add_Layer(int bhid, std::int64_t type, double top, double bottom) {
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, :d1, :d2)",
               {{"b", TDbValue::Integer(bhid)},
                {"t", TDbValue::Integer(type)},
                {"d1", TDbValue::Real(top)},
                {"d2", TDbValue::Real(bottom)}});
  }
  // Name|GValue of every stored type, by name.
  std::vector<std::string> Types(const std::string& fields = "[Name], [GValue]") {
    return Rows("SELECT " + fields + " FROM [LithType] ORDER BY [Name]");
  }
  std::int64_t Uses(std::int64_t type) {
    return Count("Lithology", "[LithTypeId] = :t", {{"t", TDbValue::Integer(type)}});
  }
};

// Runs the answer on the next modal dialog of that class once it shows.
template <typename TDialog>
void Answer_Modal(std::function<void(TDialog&)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      answer(*dialog);
    }
  });
  timer->start();
}

}  // namespace ov_test
