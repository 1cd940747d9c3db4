#pragma once
// Why a resource load gave no object, and the result type of the host's loads: the loaded
// thing or that reason. Host callers read the reason; the script faces (IRes::LoadSync, the
// loader's typed loads, every asynchronous load, which has no caller to return to) report it
// with ReportLoadFailure and give nil, as the scripts expect.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace zef {

enum class LoadFailureKind {
    UnknownName,       // neither a package entry nor a route prefix makes a resource of the name
    Refused,           // not waiting to load (loading, or loaded already), or no way to load it so
    NotHeld,           // an asynchronous load whose turn came when nobody held the resource
    ArchiveNotLoaded,  // an asset whose archive is not open
    FileUnreadable,    // an archive file that is missing or cannot be read
    ArchiveDamaged,    // an archive file that is there but is not a whole archive
    AssetMissing,      // the archive or the built-in folder has no asset of the name
    AssetDamaged,      // the asset's entry cannot be read or decoded
    WrongType,         // there is such an asset, but not of the type asked for
    DownloadFailed,    // a network picture could not be fetched
};

// "UnknownName", "Refused", ...; found by the shared formatter.
std::string_view EnumName(LoadFailureKind kind);

struct LoadFailure {
    LoadFailureKind kind;
    // Names the resource and the file; the line the script faces log.
    std::string message;
};

// The log line of `failure` at the level its kind is reported at: unknown names as a
// warning, faults of the content as errors, failed downloads as information. Refused and
// unheld loads are the caller's doing and log nothing.
void ReportLoadFailure(const LoadFailure& failure);

// The outcome of one load: a T, or the reason there is none.
template <typename T>
class LoadResult {
  public:
    LoadResult(T value) : mOutcome(std::in_place_index<0>, std::move(value)) {}
    LoadResult(LoadFailure failure) : mOutcome(std::in_place_index<1>, std::move(failure)) {}

    explicit operator bool() const { return mOutcome.index() == 0; }
    // Only when the load succeeded.
    const T& Value() const { return std::get<0>(mOutcome); }
    // Only when it failed.
    const LoadFailure& Failure() const { return std::get<1>(mOutcome); }

  private:
    std::variant<T, LoadFailure> mOutcome;
};

}  // namespace zef
