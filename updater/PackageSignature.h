#pragma once
// Ed25519 signatures of update packages (libsodium). Keys and signatures travel as lower-case
// hexadecimal text: a public key is 64 digits, a secret key 128, a signature 128, so that a
// signature fits a version-list line and a key fits a build setting.

#include <cstddef>
#include <string>

namespace trenzel {

// A fresh key pair. False only when the crypto library cannot start.
bool makeKeyPair(std::string& publicKeyHex, std::string& secretKeyHex);

// The detached signature of the bytes; empty for a malformed secret key.
std::string signPackage(const std::string& secretKeyHex, const void* data, std::size_t size);

// True only for a well-formed key and signature that match the bytes exactly.
bool verifyPackage(const std::string& publicKeyHex, const std::string& signatureHex, const void* data,
                   std::size_t size);

bool isPublicKey(const std::string& hex);

} // namespace trenzel
