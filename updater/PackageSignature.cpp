/*
 * Encodes and decodes hexadecimal text around libsodium's Ed25519 detached signatures. Signing and
 * verifying first start the library, then turn the hex arguments into fixed-size byte arrays, and
 * reach the cryptographic call only if both steps succeed. No state is kept here between calls
 * apart from the library's own initialisation.
 */
#include "updater/PackageSignature.h"

#include <vector>

#include <sodium.h>

namespace trenzel {

namespace {

// sodium_init() gives 0 the first time, 1 when already initialised and -1 on failure, so repeated
// calls still count as ready.
bool ready() { return sodium_init() >= 0; }

std::string toHex(const unsigned char* bytes, std::size_t size)
{
    // sodium_bin2hex also writes a terminating NUL: 32 bytes need a buffer of 65, which the resize
    // below cuts to 64 digits.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(&hex[0], hex.size(), bytes, size);
    hex.resize(size * 2);
    return hex;
}

// Exactly `size` bytes written as 2 * size hexadecimal digits, nothing before or after.
bool fromHex(const std::string& hex, unsigned char* bytes, std::size_t size)
{
    if (hex.size() != size * 2)
        return false;
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, the decoder can succeed after stopping at a non-hex character, so the
    // length and end checks are what reject a partial decode.
    return sodium_hex2bin(bytes, size, hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
           length == size && end == hex.data() + hex.size();
}

} // namespace

bool makeKeyPair(std::string& publicKeyHex, std::string& secretKeyHex)
{
    if (!ready())
        return false;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    publicKeyHex = toHex(pk, sizeof pk);
    secretKeyHex = toHex(sk, sizeof sk);
    sodium_memzero(sk, sizeof sk);
    return true;
}

std::string signPackage(const std::string& secretKeyHex, const void* data, std::size_t size)
{
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    if (!ready() || !fromHex(secretKeyHex, sk, sizeof sk))
        return {};
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, static_cast<const unsigned char*>(data), size, sk);
    sodium_memzero(sk, sizeof sk);
    return toHex(signature, sizeof signature);
}

bool verifyPackage(const std::string& publicKeyHex, const std::string& signatureHex, const void* data,
                   std::size_t size)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char signature[crypto_sign_BYTES];
    return ready() && fromHex(publicKeyHex, pk, sizeof pk) && fromHex(signatureHex, signature, sizeof signature) &&
           crypto_sign_verify_detached(signature, static_cast<const unsigned char*>(data), size, pk) == 0;
}

bool isPublicKey(const std::string& hex)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    // Checks the form only, 64 hexadecimal digits, and so needs no library start.
    return fromHex(hex, pk, sizeof pk);
}

} // namespace trenzel
