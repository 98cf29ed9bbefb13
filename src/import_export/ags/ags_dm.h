#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/db/db_connection.h"

// The AGS data dictionaries: one database per version of the format
// (AGS3DD.sqlite, AGS4DD.sqlite) with the standard's groups, headings,
// units, data types and abbreviation codes, to which the definitions that
// files declare for themselves are added (marked Temp; group and heading
// rows also RevMarker "New"). Nothing is ever removed.
//
// The shipped databases lie among the program's tables; the module works on
// a copy in the program-data folder, made from them when it is missing, so
// that what files add survives and the shipped ones stay as built.

struct TAgsGroup {
  std::int32_t Id = -1;
  std::string Name, Desc, Parent, RevMarker;
  bool Temp = false;
};

struct TAgsHeading {
  std::int32_t GroupId = -1;
  std::string Name, Stat, Desc, Exmp, RevMarker;
  std::optional<std::int32_t> UnitId, DtypId;
  bool Temp = false;
};

struct TAgsUnit {
  std::int32_t Id = -1;
  std::string Unit, Desc;
};

struct TAgsType {
  std::int32_t Id = -1;
  std::string Type, Desc;
};

struct TAgsAbbr {
  std::string Code, Desc;
};

// The dictionary file of a version in `folder`, made from the shipped one
// of the tables folder (or from its text) when missing, and made again when
// the shipped one changed since (a ".source" file beside the copy names the
// one it was made from), with the groups, headings, units, types and codes
// users' files added to the older copy. Empty when there is no copy and the
// tables folder has neither.
std::string Ags_Dictionary_File(int version, const std::string& folder, const std::string& tables_folder);

class TdmAGS {
 public:
  // `folder` and `tables_folder` default to the program environment's
  // program-data and tables folders.
  explicit TdmAGS(std::string folder = {}, std::string tables_folder = {});
  ~TdmAGS();
  TdmAGS(const TdmAGS&) = delete;
  TdmAGS& operator=(const TdmAGS&) = delete;

  // 3 after creation; the version connected to, or -1 after a connection
  // failed (reported to the import error reporter under "AGS Version", or in
  // the progress window's error box when no import runs). Any version but 3
  // or 4 raises "Invalid AGS version requested. (%d)".
  int AgsVersion = 3;
  void SetVersion(int AgsVer);
  TDbConnection cnAGS;

  // qTable: every group by name; read on first use and kept.
  const std::vector<TAgsGroup>& Groups();
  const TAgsGroup* FindGroup(const std::string& name);  // ignoring case

  // qField: the headings of the current group.
  void SetFieldTable(std::int32_t Id);
  // Raises "The group '%s' was not found" for a group the dictionary lacks.
  void SetFieldTable(const std::string& Grp);
  const std::vector<TAgsHeading>& Fields() const { return m_fields; }
  bool FieldsOpen() const { return m_fields_open; }
  const TAgsHeading* FindField(const std::string& name) const;  // ignoring case

  // qAbbr: the codes of the current heading, in code order.
  void SetAbbrTable(const std::string& Hdng);
  void CloseAbbr();
  bool AbbrOpen() const { return m_abbr_open; }
  const std::vector<TAgsAbbr>& Abbrs() const { return m_abbrs; }
  // Whether the dictionary holds codes for the heading; when it does, they
  // become the current codes, otherwise the codes are closed.
  bool IsFieldPickList(const std::string& fieldname);
  // qAbbrHdng is read anew at the next IsFieldPickList (after codes were added).
  void CloseAbbrHdng() { m_abbr_headings_open = false; }

  const std::vector<TAgsUnit>& Units();  // qUnit, by unit
  const TAgsUnit* FindUnit(const std::string& unit);
  const TAgsUnit* UnitById(std::int32_t id);
  const std::vector<TAgsType>& Types();  // qType, by type code
  const TAgsType* FindType(const std::string& type);
  const TAgsType* TypeById(std::int32_t id);

  // Each adds its row marked Temp unless an equal one is there (the pair of
  // heading and code, the unit, the type code); InsertField does not look.
  void InsertAbbr(const std::string& Hdng, const std::string& Code, const std::string& Desc);
  void InsertUnit(const std::string& Dunit, const std::string& Desc);
  void InsertType(const std::string& Dtype, const std::string& Desc);
  void InsertField(const std::string& Hdng, const std::string& Stat, const std::string& Desc, const std::string& Exmp,
                   std::int32_t GroupId, std::optional<std::int32_t> UnitId, std::optional<std::int32_t> DtypeId);
  // A group a file defines in its DICT group: its id.
  std::int32_t InsertGroup(const std::string& Grp, const std::string& Desc, const std::string& Parent);

 private:
  std::string m_folder, m_tables_folder;
  std::vector<TAgsGroup> m_groups;
  bool m_groups_open = false;
  std::vector<TAgsHeading> m_fields;
  std::int32_t m_field_group = -1;
  bool m_fields_open = false;
  std::vector<TAgsAbbr> m_abbrs;
  bool m_abbr_open = false;
  std::vector<std::string> m_abbr_headings;
  bool m_abbr_headings_open = false;
  std::vector<TAgsUnit> m_units;
  bool m_units_open = false;
  std::vector<TAgsType> m_types;
  bool m_types_open = false;

  void close_datasets();
};

// The one dictionary module while the AGS import runs; null otherwise.
extern TdmAGS* dmAGS;
