/*
 * Turns a load failure into text: EnumName gives the kind's name, and ReportLoadFailure logs the
 * message at a level chosen by the kind. The two switches are independent, so a new kind needs a
 * case in both.
 */
#include "res/LoadFailure.h"

#include "util/Log.h"

namespace zef {

std::string_view EnumName(LoadFailureKind kind) {
    switch (kind) {
        case LoadFailureKind::UnknownName:
            return "UnknownName";
        case LoadFailureKind::Refused:
            return "Refused";
        case LoadFailureKind::NotHeld:
            return "NotHeld";
        case LoadFailureKind::ArchiveNotLoaded:
            return "ArchiveNotLoaded";
        case LoadFailureKind::FileUnreadable:
            return "FileUnreadable";
        case LoadFailureKind::ArchiveDamaged:
            return "ArchiveDamaged";
        case LoadFailureKind::AssetMissing:
            return "AssetMissing";
        case LoadFailureKind::AssetDamaged:
            return "AssetDamaged";
        case LoadFailureKind::WrongType:
            return "WrongType";
        case LoadFailureKind::DownloadFailed:
            return "DownloadFailed";
    }
    // Reached by a value outside the listed kinds, such as one made by a cast.
    return "Unknown";
}

void ReportLoadFailure(const LoadFailure& failure) {
    // There is no default label: a kind without a case falls out of the switch and logs nothing,
    // just like Refused and NotHeld.
    switch (failure.kind) {
        case LoadFailureKind::UnknownName:
            Log::W(failure.message);
            return;
        case LoadFailureKind::ArchiveNotLoaded:
        case LoadFailureKind::FileUnreadable:
        case LoadFailureKind::ArchiveDamaged:
        case LoadFailureKind::AssetMissing:
        case LoadFailureKind::AssetDamaged:
        case LoadFailureKind::WrongType:
            Log::E(failure.message);
            return;
        case LoadFailureKind::DownloadFailed:
            Log::I(failure.message);
            return;
        case LoadFailureKind::Refused:
        case LoadFailureKind::NotHeld:
            return;
    }
}

}  // namespace zef
