#pragma once

#include <string>

#include "database/master_dictionary/master_dictionary.h"
#include "dict_fixture.h"

namespace ov_test {

// A dictionary small enough to read at a glance: boreholes, a type table,
// a borehole table with keys to both, and a table on its own. Every column
// type the editors and checks tell apart occurs once.
inline std::string Small_Dictionary_Text(int version = 3) {
  return "version " + std::to_string(version) + R"(
type Boolean    length=2   datatype=ftBoolean    fixed sql=BIT      jet=YESNO      xsd=boolean
type Datetime   length=8   datatype=ftDateTime   fixed sql=DATETIME jet=DATETIME   xsd=dateTime
type Float      length=8   prec=15 datatype=ftFloat fixed sql=FLOAT jet=DOUBLE     xsd=double
type Integer    length=4   datatype=ftInteger    fixed sql=INT      jet=LONG       xsd=int
type Color      length=4   datatype=ftInteger    fixed sql=INT      jet=LONG       xsd=int
type Memo       length=0   datatype=ftWideMemo   fixed sql=NTEXT    jet=MEMO       xsd=string
type String     length=255 datatype=ftWideString sql=NVARCHAR jet=TEXT xsd=string
type List       length=255 datatype=ftWideString sql=NVARCHAR jet=TEXT xsd=string
type BitmapFile length=200 datatype=ftWideString sql=NVARCHAR jet=TEXT xsd=string
table Location "Boreholes"
  field BhId    Integer key auto internal hidden "Borehole Id"
  field Name    String(40) required "Borehole Name"
  field Enabled Boolean required default=True "Enabled"
  field Easting Float "Easting"
  field Notes   Memo "Notes"
  field Drilled Datetime "Drilled"
  index PrimaryKey primary on BhId
  index Name preferred on Name
table LithType "Lithology Types"
  field LithTypeId Integer key auto hidden "Type Id"
  field Name       String(30) required "Lithology"
  field Color      Color default=0 "Colour"
  index PrimaryKey primary on LithTypeId
table Lithology "Lithology"
  field LithId     Integer key auto hidden "Lithology Id"
  field BhId       Integer required hidden fk=Location.BhId>Name "Borehole"
  field LithTypeId Integer required fk=LithType.LithTypeId>Name "Type"
  field Depth1     Float required "From"
  field Depth2     Float "To"
  field Picture    BitmapFile(5) "Picture"
  field Comment    List(20) "Comment"
  index PrimaryKey primary on LithId
  index Depths preferred on BhId Depth1:desc
table Section "Sections"
  field SectionId Integer key auto hidden "Section Id"
  field Title     String(50) "Title"
  index PrimaryKey primary on SectionId
tab Location "Boreholes" create=0
  column Name 100 "Borehole"
  column Easting 80
tab Lithology "Lithology" create=0
  column Depth1 60 "From"
  column Depth2 60 "To"
)";
}

// The small dictionary as the project's, opened.
class SmallDictTest : public DictTest {
 protected:
  void Open_Small_Dictionary(int version = 3) {
    Write_Master_Dictionary(Small_Dictionary_Text(version), system.string());
    dict->OpenDictionary(system.string());
  }
  // Makes the table current with its fields, indexes and the first index's
  // columns read again.
  void Go_To_Table(const std::string& table) {
    dict->RefreshTable(dict->cdTable);
    ASSERT_TRUE(dict->cdTable.Locate("TableName", {TDbValue::Text(table)}));
    dict->RefreshTable(dict->cdField);
    dict->RefreshTable(dict->cdIndex);
    dict->RefreshTable(dict->cdIndexField);
  }
};

}  // namespace ov_test
