/*
 * Checks the XML packet form of client data sets in both directions: what a filled data set
 * writes, and what hand-written packets become when read. Whole data sets go through SaveToString,
 * LoadFromString and LoadFromFile, while finer reading rules are tried on Read_Data_Packet, whose
 * rows Write_Data_Packet can turn back into text. Malformed packets, and files that don't fit a
 * data set's own fields, have to end in EDbError.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/client_dataset.h"
#include "database/data_packet.h"
#include "core/db/db_error.h"
#include "support/test_environment.h"

namespace {

// Ends inside the open FIELDS element, so a packet built on it must add its own fields and close
// FIELDS, METADATA and DATAPACKET itself. The two spaces before DATAPACKET belong to the compared
// bytes.
const std::string kHead = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";

// The values strain the text form: markup characters, line breaks, an integer beyond 32 bits, an
// exponent, milliseconds. Comparing two writings catches a loss on the way; the field checks after
// it catch errors that reading and writing share.
TEST(data_packet, every_column_type_is_written_read_and_written_again_to_the_same_bytes) {
  TClientDataSet ds("all");
  ds.AddField("Id", TFieldType::ftInteger);
  ds.AddField("Name", TFieldType::ftWideString, 20);
  ds.AddField("Code", TFieldType::ftString, 5);
  ds.AddField("Big", TFieldType::ftLargeint);
  ds.AddField("Flag", TFieldType::ftBoolean);
  ds.AddField("Value", TFieldType::ftFloat);
  ds.AddField("When", TFieldType::ftDateTime);
  ds.AddField("Day", TFieldType::ftDate);
  ds.AddField("Notes", TFieldType::ftWideMemo);
  ds.AddField("Legacy", TFieldType::ftMemo);  // 8-bit text: the legacy code page
  ds.AddField("Data", TFieldType::ftBlob);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("Id").SetAsInteger(-7);
  ds.FieldByName("Name").SetAsString("a \"b\" & <c>\r\n\tÄ");
  ds.FieldByName("Code").SetAsString("x'y");
  ds.FieldByName("Big").SetAsInteger(5000000000LL);
  ds.FieldByName("Flag").SetAsBoolean(true);
  ds.FieldByName("Value").SetAsFloat(1.5e-7);
  // 45000.5 is noon of day 45000, and a day has 86400000 milliseconds, so the fraction adds 250
  // ms. The packet puts them straight after the seconds, as 12:00:00250.
  ds.FieldByName("When").SetAsDateTime(45000.5 + 1.0 / 86400000 * 250);  // 2023-03-15 12:00:00.250
  ds.FieldByName("Day").SetAsDateTime(45000);
  ds.FieldByName("Notes").SetAsString("line 1\nline 2 µ");
  ds.FieldByName("Legacy").SetAsString("café");
  // The explicit length is needed because the blob starts with a zero byte, where a C string would
  // end. Bytes 00 01 02 ff give AAEC/w== in Base64.
  ds.FieldByName("Data").SetValue(TDbValue::Blob(std::string("\0\1\2\xff", 4)));
  ds.Post();
  ds.Append();  // a row of nulls writes no value attributes
  ds.FieldByName("Id").SetAsInteger(2);
  ds.Post();

  const std::string packet = ds.SaveToString();
  EXPECT_EQ(packet.rfind(kHead, 0), 0u);
  // Name holds 20 characters but is written with WIDTH 40, two bytes per character, while the
  // 8-bit Code keeps its 5. In Legacy the é is the single byte E9, so café is four bytes and gives
  // Y2Fm6Q==, which UTF-8 with its five bytes would not.
  for (const char* part :
       {"<FIELD attrname=\"Name\" fieldtype=\"string.uni\" WIDTH=\"40\"/>", "<FIELD attrname=\"Code\" fieldtype=\"string\" WIDTH=\"5\"/>",
        "<FIELD attrname=\"Notes\" fieldtype=\"bin.hex\" SUBTYPE=\"WideText\"/>", "<PARAMS/>",
        "Name=\"a &quot;b&quot; &amp; &lt;c&gt;&#13;&#10;&#9;Ä\"", "Flag=\"TRUE\"", "Value=\"1.5E-07\"",
        "When=\"20230315T12:00:00250\"", "Day=\"20230315\"", "Data=\"AAEC/w==\"", "Legacy=\"Y2Fm6Q==\"", "<ROW Id=\"2\"/>",
        "</ROWDATA></DATAPACKET>"})
    EXPECT_NE(packet.find(part), std::string::npos) << part;

  TClientDataSet back;
  back.LoadFromString(packet);
  EXPECT_EQ(back.SaveToString(), packet);
  EXPECT_EQ(back.FieldByName("Name").DataType(), TFieldType::ftWideString);
  EXPECT_EQ(back.FieldByName("Name").Size(), 20);
  EXPECT_EQ(back.FieldByName("Name").AsString(), "a \"b\" & <c>\r\n\tÄ");
  EXPECT_EQ(back.FieldByName("Notes").AsString(), "line 1\nline 2 µ");
  EXPECT_EQ(back.FieldByName("Legacy").AsString(), "café");
  EXPECT_EQ(back.FieldByName("Data").Value().AsBlob(), std::string("\0\1\2\xff", 4));
  EXPECT_DOUBLE_EQ(back.FieldByName("When").AsDateTime(), 45000.5 + 1.0 / 86400000 * 250);
  back.Next();
  EXPECT_TRUE(back.FieldByName("Name").IsNull());
}

// Five ROW elements shrink to three rows: the one in state 2 disappears, and those in states 1 and
// 8 merge. The changed row has no Id of its own, so it keeps the 2 of the row before it while its
// Name replaces "old".
TEST(data_packet, a_change_log_in_a_file_is_applied_on_reading) {
  const std::string packet = kHead +
                             "<FIELD attrname=\"Id\" fieldtype=\"i4\"/><FIELD attrname=\"Name\" fieldtype=\"string\" "
                             "WIDTH=\"10\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 8 3 0 2\" LCID=\"1033\"/>"
                             "</METADATA><ROWDATA>"
                             "<ROW RowState=\"4\" Id=\"1\" Name=\"new\"/>"
                             "<ROW RowState=\"1\" Id=\"2\" Name=\"old\"/><ROW RowState=\"8\" Name=\"changed\"/>"
                             "<ROW RowState=\"2\" Id=\"3\" Name=\"gone\"/>"
                             "<ROW Id=\"4\" Name=\"kept\"/></ROWDATA></DATAPACKET>";
  const TDataPacket read = Read_Data_Packet(packet);
  ASSERT_EQ(read.Rows.size(), 3u);
  EXPECT_EQ(read.Rows[0][1].AsString(), "new");
  EXPECT_EQ(read.Rows[1][0].AsInteger(), 2);
  EXPECT_EQ(read.Rows[1][1].AsString(), "changed");
  EXPECT_EQ(read.Rows[2][1].AsString(), "kept");
  // Written back as the rows stand, other parameters kept.
  const std::string written = Write_Data_Packet(read);
  // The whole element is searched for, so a CHANGE_LOG left beside LCID would fail here.
  EXPECT_NE(written.find("<PARAMS LCID=\"1033\"/>"), std::string::npos);
  EXPECT_EQ(written.find("RowState"), std::string::npos);
}

// A ROW's values are found by their fields' names wherever they stand: in
// another order, among attributes of no field, the first of a name twice,
// and one attribute for two fields of one name. A bad value is reported for
// the first field, in field order, that holds one.
TEST(data_packet, row_values_are_found_by_name_in_any_order) {
  const std::string packet = kHead +
                             "<FIELD attrname=\"Id\" fieldtype=\"i4\"/><FIELD attrname=\"Name\" fieldtype=\"string\" "
                             "WIDTH=\"10\"/><FIELD attrname=\"Id\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
                             "<ROWDATA><ROW Other=\"x\" Name=\"b\" Id=\"7\"/><ROW Name=\"first\" Name=\"second\"/>"
                             "<ROW Id=\"3\" Id=\"4\"/></ROWDATA></DATAPACKET>";
  const TDataPacket read = Read_Data_Packet(packet);
  ASSERT_EQ(read.Rows.size(), 3u);
  EXPECT_EQ(read.Rows[0][0].AsInteger(), 7);
  EXPECT_EQ(read.Rows[0][1].AsString(), "b");
  EXPECT_EQ(read.Rows[0][2].AsInteger(), 7);
  EXPECT_TRUE(read.Rows[1][0].IsNull());
  EXPECT_EQ(read.Rows[1][1].AsString(), "first");
  EXPECT_EQ(read.Rows[2][0].AsInteger(), 3);
  EXPECT_EQ(read.Rows[2][2].AsInteger(), 3);

  // B stands first in the row's text but A first in the field list, so the message has to quote
  // 1x.
  const std::string bad = kHead +
                          "<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"i4\"/></FIELDS>"
                          "<PARAMS/></METADATA><ROWDATA><ROW B=\"2y\" A=\"1x\"/></ROWDATA></DATAPACKET>";
  try {
    Read_Data_Packet(bad);
    ADD_FAILURE() << "a bad value was read";
  } catch (const EDbError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("1x"), std::string::npos) << text;
  }
}

TEST(data_packet, unreadable_packets_raise_database_errors) {
  const std::string fields_end = "</FIELDS><PARAMS/></METADATA><ROWDATA>";
  // In order: broken XML, another root element, an unknown field type, a digit followed by a
  // letter, a word that is no Boolean, and a date with month 13. In the last three the fields are
  // valid and the value alone is at fault.
  const std::string cases[] = {
      "not xml at all <",
      "<?xml version=\"1.0\"?><OTHER/>",
      kHead + "<FIELD attrname=\"A\" fieldtype=\"nested\"/>" + fields_end + "</ROWDATA></DATAPACKET>",
      kHead + "<FIELD attrname=\"A\" fieldtype=\"i4\"/>" + fields_end + "<ROW A=\"1x\"/></ROWDATA></DATAPACKET>",
      kHead + "<FIELD attrname=\"A\" fieldtype=\"boolean\"/>" + fields_end + "<ROW A=\"maybe\"/></ROWDATA></DATAPACKET>",
      kHead + "<FIELD attrname=\"A\" fieldtype=\"dateTime\"/>" + fields_end + "<ROW A=\"20231345\"/></ROWDATA></DATAPACKET>"};
  // Another exception type fails the test too, so errors of XML parsing must also arrive as
  // EDbError.
  for (const std::string& text : cases) EXPECT_THROW(Read_Data_Packet(text), EDbError) << text;
}

TEST(data_packet, persistent_fields_refuse_a_file_of_another_layout) {
  ov_test::TempFolder folder;
  const std::string old_layout = kHead +
                                 "<FIELD attrname=\"TableName\" fieldtype=\"string\" WIDTH=\"25\"/>"
                                 "<FIELD attrname=\"KeyValue\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
                                 "<ROWDATA><ROW TableName=\"cdTable\" KeyValue=\"3\"/></ROWDATA></DATAPACKET>";
  ov_test::write_file(folder / "Key.xml", old_layout);
  TClientDataSet key("cdKey");
  key.AddField("TableName", TFieldType::ftWideString, 25);
  key.AddField("KeyValue", TFieldType::ftInteger);
  try {
    key.LoadFromFile((folder / "Key.xml").string());
    FAIL() << "the 8-bit layout was accepted";
  } catch (const EDbError& e) {
    EXPECT_NE(std::string(e.what()).find("Type mismatch for field 'TableName', expecting: WideString actual: String"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(key.Active());

  TClientDataSet missing("cdKey");
  missing.AddField("TableName", TFieldType::ftString, 25);
  // TableName now agrees in type and width, so the refusal must come from Other, which the file
  // lacks.
  missing.AddField("Other", TFieldType::ftInteger);
  EXPECT_THROW(missing.LoadFromFile((folder / "Key.xml").string()), EDbError);

  TClientDataSet any;  // without persistent fields the file's columns are taken
  any.LoadFromFile((folder / "Key.xml").string());
  EXPECT_EQ(any.FieldByName("TableName").DataType(), TFieldType::ftString);
  // For 8-bit text WIDTH is the size itself, unlike wide text, where 40 is read as 20.
  EXPECT_EQ(any.FieldByName("TableName").Size(), 25);
}

}  // namespace
