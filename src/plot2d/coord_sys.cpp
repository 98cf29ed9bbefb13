/*
 * Stores a plot's coordinate system as tagged values and reads it back. Save writes scCoordSys and
 * then each value with its own tag, while Load picks the field by tag and so does not depend on
 * their order. Units travel as names in fixed-size blocks, built by Units_Block and decoded by
 * Units_From_Block.
 */
#include "plot2d/coord_sys.h"

#include <array>

#include "core/legacy_code_page.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"

namespace {

std::array<char, Units_Block_Size> Units_Block(TOV_Units unit) {
  std::array<char, Units_Block_Size> block{};
  const std::u16string name = Utf8_To_Utf16(Units_To_Name(unit));
  // At most 23 characters leave room for the closing zero.
  const std::size_t characters = std::min<std::size_t>(name.size(), Units_Block_Size / 2 - 1);
  // The block starts zeroed, so the bytes after the name already form the closing zero.
  std::memcpy(block.data(), name.data(), characters * sizeof(char16_t));
  return block;
}

TOV_Units Units_From_Block(TOVReader& Reader) {
  std::array<char, Units_Block_Size> block{};
  Reader.ReadBlock(block.data(), block.size());
  std::size_t characters = 0;
  // Both bytes must be zero to end the name; an ASCII letter in UTF-16 has one zero byte of its
  // own.
  while (characters < Units_Block_Size / 2 && (block[2 * characters] != 0 || block[2 * characters + 1] != 0))
    ++characters;
  return Units_From_Enum_Name(Utf16_To_Utf8(std::string_view(block.data(), characters * 2), false));
}

}  // namespace

void TCoordSys::Save(TOVWriter& Writer) const {
  Writer.SaveFlag(scCoordSys);
  Writer.SaveInteger(scCoordUTMZone, FUTMZone);
  Writer.SaveInteger(scCoordUTMDatum, FUTMDatum);
  Writer.SaveInteger(scCoordSPCZone, FStatePlaneZone);
  const auto depth = Units_Block(FDepthUnits);
  Writer.SaveBlock(scCoordDepthUnits, depth.data(), static_cast<std::int64_t>(depth.size()));
  const auto coordinates = Units_Block(FCoordUnits);
  Writer.SaveBlock(scCoordUnits, coordinates.data(), static_cast<std::int64_t>(coordinates.size()));
  Writer.SaveXYVertex(scCoordLocal, FLocalReference);
}

TSCFlag TCoordSys::Load(TOVReader& Reader) {
  TSCFlag flag = Reader.ReadFlag();
  while (!Reader.AtEnd()) {
    switch (flag) {
      // The flag has already been taken from the stream, so it is returned for the caller to act
      // on.
      case scStartObject:
      case scLayer:
        return flag;
      case scCoordUTMZone:
        FUTMZone = Reader.ReadInteger();
        break;
      case scCoordSPCZone:
        FStatePlaneZone = Reader.ReadInteger();
        break;
      case scCoordUTMDatum:
        FUTMDatum = Reader.ReadInteger();
        break;
      case scCoordLocal:
        FLocalReference = Reader.ReadXYVertex();
        break;
      case scCoordUnits:
        FCoordUnits = Units_From_Block(Reader);
        break;
      case scCoordDepthUnits:
        FDepthUnits = Units_From_Block(Reader);
        break;
      default:
        break;
    }
    // Checked again after the value, so that no flag is read past the end.
    if (Reader.AtEnd()) break;
    flag = Reader.ReadFlag();
  }
  return flag;
}
