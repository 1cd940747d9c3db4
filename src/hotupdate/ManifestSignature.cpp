/*
 * Signs a content folder's manifest with an Ed25519 private key and checks such signatures against
 * a public key. SignFolder writes the signature of the manifest's raw bytes to a file beside it,
 * and SignatureRefusal reads both files back. Both sides work on exact bytes, so reformatting a
 * manifest after signing breaks the match.
 */
#include "hotupdate/ManifestSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "hotupdate/ProjectManifest.h"

namespace zef {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSignatureBytes = 64;

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Binary mode keeps line ends untouched. An empty file gives an empty string; nullopt means it
// could not be opened.
std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Key PublicKey(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                 &BIO_free);
    Key key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // The PEM reader accepts other key types, such as RSA. Dropping those here gives callers one
    // null result for unreadable and unsuitable keys.
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

// The digest type is null because Ed25519 does its own hashing. OpenSSL may return negative values
// for errors, hence the comparison with 1.
bool Verifies(EVP_PKEY* key, std::string_view bytes, std::string_view signature) {
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return context && signature.size() == kSignatureBytes &&
           EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size()) == 1;
}

}  // namespace

ManifestSigner::ManifestSigner(const fs::path& privateKeyPem) : mKey(nullptr) {
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(privateKeyPem.c_str(), "rb"), &fclose);
    if (!file) throw SignatureError("cannot read the signing key '" + privateKeyPem.string() + "'");
    mKey = PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr);
    if (!mKey || EVP_PKEY_id(mKey) != EVP_PKEY_ED25519) {
        // The destructor does not run when the constructor throws, so the key is freed here; a
        // null key is fine for EVP_PKEY_free.
        EVP_PKEY_free(mKey);
        throw SignatureError("'" + privateKeyPem.string() +
                             "' is not an Ed25519 private key in PEM form (openssl genpkey -algorithm ed25519)");
    }
}

ManifestSigner::~ManifestSigner() {
    EVP_PKEY_free(mKey);
}

std::string ManifestSigner::Sign(std::string_view bytes) const {
    Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(kSignatureBytes, '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    std::size_t length = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, mKey) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
        throw SignatureError("signing failed");
    signature.resize(length);
    return signature;
}

void ManifestSigner::SignFolder(const fs::path& folder) const {
    const auto manifest = ReadBytes(folder / ProjectManifest::FILE_NAME);
    if (!manifest) throw SignatureError("cannot read '" + (folder / ProjectManifest::FILE_NAME).string() + "'");
    std::ofstream out(folder / SIGNATURE_FILE, std::ios::binary | std::ios::trunc);
    const std::string signature = Sign(*manifest);
    out.write(signature.data(), static_cast<std::streamsize>(signature.size()));
    // Flushing brings a failed write, such as on a full disk, to light while it can still be
    // reported.
    if (!out.flush()) throw SignatureError("cannot write '" + (folder / SIGNATURE_FILE).string() + "'");
}

// An empty result means the signature matches; a text is the reason for refusal.
std::optional<std::string> SignatureRefusal(const fs::path& folder, const std::string& publicKeyPem) {
    const Key key = PublicKey(publicKeyPem);
    if (!key) return "the build's updatePublicKey is not an Ed25519 public key in PEM form";
    std::error_code error;
    const fs::path signatureFile = folder / ManifestSigner::SIGNATURE_FILE;
    const std::uintmax_t size = fs::file_size(signatureFile, error);
    // A file of 65 bytes, say, is refused by its size alone, without being read.
    if (!error && size != kSignatureBytes)
        return std::string(ManifestSigner::SIGNATURE_FILE) + " does not match the build's key";
    const auto signature = error ? std::nullopt : ReadBytes(signatureFile);
    if (!signature) return std::string(ManifestSigner::SIGNATURE_FILE) + " is missing";
    const auto manifest = ReadBytes(folder / ProjectManifest::FILE_NAME);
    if (!manifest || !Verifies(key.get(), *manifest, *signature))
        return std::string(ManifestSigner::SIGNATURE_FILE) + " does not match the build's key";
    return std::nullopt;
}

}  // namespace zef
