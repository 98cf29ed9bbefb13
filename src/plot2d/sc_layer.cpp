/*
 * Makes layers with increasing IDs and stores them as tagged fields; Load takes the tags Save
 * writes after scLayer, in whatever order they come.
 */
#include "plot2d/sc_layer.h"

#include <chrono>

#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"

std::int64_t New_Layer_ID() {
  static std::int64_t last = 0;
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Two calls in the same tick, say both at 500, give 500 and then 501.
  last = now > last ? now : last + 1;
  return last;
}

std::shared_ptr<TSCLayer> TSCLayer::CreateWithName(const std::string& AName) {
  auto layer = std::make_shared<TSCLayer>();
  layer->ID = New_Layer_ID();
  layer->Name = AName;
  return layer;
}

void TSCLayer::Save(TOVWriter& Writer) const {
  Writer.SaveFlag(scLayer);
  Writer.SaveString(scName, Name);
  Writer.SaveInt64(scLayerID, ID);
  Writer.SaveBoolean(scVisible, Visible);
  Writer.SaveBoolean(scLocked, Locked);
}

TSCFlag TSCLayer::Load(TOVReader& Reader) {
  TSCFlag flag = Reader.ReadFlag();
  while (!Reader.AtEnd()) {
    switch (flag) {
      case scStartObject:
      case scLayer:
        // The tag is already consumed here, so the caller has to carry on from the returned value
        // instead of reading it again.
        return flag;
      case scLayerID:
        ID = Reader.ReadInt64();
        break;
      case scLocked:
        Locked = Reader.ReadBoolean();
        break;
      case scName:
        Name = Reader.ReadString();
        break;
      case scVisible:
        Visible = Reader.ReadBoolean();
        break;
      default:
        break;
    }
    // At the end of the stream the flag returned is the one just handled.
    if (Reader.AtEnd()) break;
    flag = Reader.ReadFlag();
  }
  return flag;
}
