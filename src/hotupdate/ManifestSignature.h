#pragma once
// Signatures of project manifests: MD5 digests prove that a folder holds what its manifest
// says, a signature proves who wrote the manifest. Ed25519 (OpenSSL): `pack --sign KEY.pem`
// writes the raw 64-byte signature of the manifest's bytes to "project.manifest.sig" beside
// it, the same file `openssl pkeyutl -sign -rawin` makes; a build whose build configuration
// carries the public key (`updatePublicKey`, PEM) takes only content whose manifest it signs.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace zef {

class SignatureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ManifestSigner {
  public:
    static constexpr const char* SIGNATURE_FILE = "project.manifest.sig";

    // Reads an Ed25519 private key in PEM form (`openssl genpkey -algorithm ed25519`).
    // Throws SignatureError naming the file when it cannot.
    explicit ManifestSigner(const std::filesystem::path& privateKeyPem);
    ~ManifestSigner();
    ManifestSigner(const ManifestSigner&) = delete;
    ManifestSigner& operator=(const ManifestSigner&) = delete;

    std::string Sign(std::string_view bytes) const;
    // Writes FOLDER/project.manifest.sig for FOLDER/project.manifest. Throws SignatureError.
    void SignFolder(const std::filesystem::path& folder) const;

  private:
    evp_pkey_st* mKey;
};

// Why the manifest of `folder` is not signed by `publicKeyPem` ("project.manifest.sig is
// missing", "... does not match the build's key", an unreadable key), or nothing when it is.
std::optional<std::string> SignatureRefusal(const std::filesystem::path& folder, const std::string& publicKeyPem);

}  // namespace zef
