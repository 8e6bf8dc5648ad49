/*
 * Serializes entry-queue records into one byte string, in the order given; fields carry no tags,
 * so their order and widths are the format. An empty list gives just the zero count.
 */
#include "entry_queue_binary.h"

#include "platform/io/byte_writer.h"
#include "tables/xls/table_mng.h"

std::string WriteEntryQueueBinary(const std::vector<SEntryQueueRecord>& records) {
    CByteWriter out;
    out.U32(static_cast<std::uint32_t>(records.size()));
    for (const SEntryQueueRecord& record : records) {
        const std::size_t text = CTableMng::kBinaryTextSize;
        out.U32(record.id);
        // Cutting to 259 bytes leaves room for at least one terminating zero in the 260-byte
        // field: a 300-byte name keeps its first 259 bytes. The other texts follow the same rule.
        out.FixedString(record.name.substr(0, text - 1), text);
        out.FixedString(record.displayName.substr(0, text - 1), text);
        out.U32(record.teamSizeA);
        out.U32(record.teamSizeB);
        out.U8(record.extraByte1);
        out.U8(record.extraByte2);
        out.U8(record.extraByte3);
        out.U8(record.extraByte4);
        out.U8(record.limitKind);
        out.U32(record.limitValue1);
        out.U32(record.limitValue2);
        out.FixedString(record.infoText1.substr(0, text - 1), text);
        out.FixedString(record.infoText2.substr(0, text - 1), text);
        out.FixedString(record.infoText3.substr(0, text - 1), text);
        out.FixedString(record.infoText4.substr(0, text - 1), text);
        out.FixedString(record.imageFile.substr(0, text - 1), text);
    }
    return out.Data();
}
