/*
 * Pairs loose resources with packaged assets by lower-cased name. The resources go into a map
 * first, then each asset's nick name, already lower-case when it comes from SourceTree::Read, is
 * looked up in it.
 */
#include "contentbuild/NameClashes.h"

#include <map>

namespace zef {
namespace {

// Names are looked up lower-cased, as asset nick names are stored.
std::string Lowered(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace

std::vector<std::string> FindNameClashes(const SourceTree& tree) {
    std::map<std::string, const LooseResource*> loose;
    // emplace keeps the first of two resources whose names differ only in case. The map points
    // into tree.resources, which must stay unchanged while it is used.
    for (const LooseResource& resource : tree.resources) loose.emplace(Lowered(resource.name), &resource);
    std::vector<std::string> clashes;
    for (const SourcePackage& package : tree.packages) {
        for (const SourceArchive& archive : package.archives) {
            for (const SourceAsset& asset : archive.assets) {
                const auto found = loose.find(asset.nickName);
                if (found == loose.end()) continue;
                clashes.push_back("Resources/" + found->second->name + " and packages/" + asset.fullName +
                                  " give the same name '" + asset.nickName + "': only one of them is ever loaded");
            }
        }
    }
    return clashes;
}

}  // namespace zef
