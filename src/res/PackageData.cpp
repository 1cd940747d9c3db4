/*
 * Builds package table entries in memory and converts whole tables to and from their Protocol
 * Buffers bytes. Decoding parses into a temporary message and moves its strings into new shared
 * entries; encoding copies the entries into a fresh message. Both directions carry the presence of
 * each optional string, so an absent name and an empty one stay distinct through a round trip.
 */
#include "res/PackageData.h"

#include <climits>
#include <utility>

#include "res/PackageTable.pb.h"

namespace zef {

AssetUnit::AssetUnit(std::optional<std::string> assetName, std::optional<std::string> nickName,
                     int16_t assetType, std::vector<std::string> depends, std::optional<std::string> md5)
    : AssetType(assetType),
      AssetName(std::move(assetName)),
      NickName(std::move(nickName)),
      Depends(std::move(depends)),
      Md5(std::move(md5)) {}

void PackageData::AddAssetUnit(const AssetUnitPtr& assetUnit) {
    // The order matters: each later test dereferences what the one before it proved present.
    if (!assetUnit || !assetUnit->AssetName || assetUnit->AssetName->empty()) return;
    AssetUnitArray.push_back(assetUnit);
}

void PackageData::AddAssetUnit(const std::string& assetName, const std::string& nickName, int16_t assetType,
                               std::vector<std::string> depends, const std::string& md5) {
    if (assetName.empty()) return;
    // The strings given here count as present even when empty, so an empty nickName or md5 is
    // later written with length 0 rather than left out.
    AssetUnitArray.push_back(
        std::make_shared<AssetUnit>(assetName, nickName, assetType, std::move(depends), md5));
}

PackageSerializeData PackageData::GetSerializeData() const {
    // Copies the list of pointers, not the units, so a later edit to an entry also shows in the
    // returned table.
    return {PackageName, AssetUnitArray};
}

namespace {

// The decoded message is thrown away afterwards, so its strings are moved out, not copied.
// Asking for a mutable string marks it present, so presence is read first.
AssetUnitPtr TakeAssetUnit(res::wire::AssetUnit& record) {
    auto unit = std::make_shared<AssetUnit>();
    // The file holds an int32; the entry keeps the 16 bits that the type codes use.
    unit->AssetType = static_cast<int16_t>(record.assettype());
    if (record.has_assetname()) unit->AssetName = std::move(*record.mutable_assetname());
    if (record.has_nickname()) unit->NickName = std::move(*record.mutable_nickname());
    if (record.has_md5()) unit->Md5 = std::move(*record.mutable_md5());
    unit->Depends.reserve(record.depends_size());
    for (auto& depend : *record.mutable_depends()) unit->Depends.push_back(std::move(depend));
    return unit;
}

void PutAssetUnit(const AssetUnit& unit, res::wire::AssetUnit& record) {
    if (unit.AssetType != 0) record.set_assettype(unit.AssetType);
    if (unit.AssetName) record.set_assetname(*unit.AssetName);
    if (unit.NickName) record.set_nickname(*unit.NickName);
    for (const auto& depend : unit.Depends) record.add_depends(depend);
    if (unit.Md5) record.set_md5(*unit.Md5);
}

}  // namespace

PackageSerializeData DecodePackageTable(std::string_view bytes) {
    // The message lives in an arena, so its many small records cost one release at the end.
    google::protobuf::ArenaOptions options;
    // Lets the arena's blocks grow to 1,048,576 bytes, so a large table needs fewer allocations.
    options.max_block_size = 1 << 20;
    google::protobuf::Arena arena(options);
    auto& message = *google::protobuf::Arena::CreateMessage<res::wire::PackageSerializeData>(&arena);
    // The parser takes an int length, so the size is checked before the cast.
    if (bytes.size() > INT_MAX || !message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        throw PackageTableError("[AssetDatas] package table is not a valid encoding");
    PackageSerializeData table;
    if (message.has_packagename()) table.PackageName = std::move(*message.mutable_packagename());
    table.AssetDataArray.reserve(message.assetdataarray_size());
    for (auto& record : *message.mutable_assetdataarray())
        table.AssetDataArray.push_back(TakeAssetUnit(record));
    return table;
}

std::string EncodePackageTable(const PackageSerializeData& table) {
    res::wire::PackageSerializeData message;
    if (table.PackageName) message.set_packagename(*table.PackageName);
    for (const auto& unit : table.AssetDataArray) {
        // A null unit is skipped before add_assetdataarray runs, so it leaves no empty record
        // behind.
        if (unit) PutAssetUnit(*unit, *message.add_assetdataarray());
    }
    return message.SerializeAsString();
}

}  // namespace zef
