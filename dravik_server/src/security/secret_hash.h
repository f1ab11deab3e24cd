#pragma once
// Secrets (the administration token, the owner key, the administrators' codes)
// are kept only as scrypt hashes: "scrypt$" + salt + "$" + derived key, both in
// URL-safe Base64. Hashing costs about 32 MiB and tens of milliseconds: callers
// on the round's strand run it on a worker.

#include <string>
#include <string_view>

namespace dravik {

/// A clear secret shorter than this is stored unusable: nothing matches it.
inline constexpr std::size_t kShortestSecret = 16;

/// True when the text is already in the stored form.
bool isSecretHash(std::string_view text);

/// The stored form of a clear secret with a fresh salt; the empty text (never
/// matching) for a secret under 16 characters. Throws when the hash fails.
std::string hashSecret(std::string_view secret);

/// True when the presented secret matches the stored form. The derived keys
/// are compared in constant time; an empty or malformed stored form and a
/// presented secret under 16 characters never match.
bool matchesSecret(std::string_view presented, std::string_view stored);

/// A stored form as it is, a clear secret hashed. The clear text is not kept.
std::string storedSecret(std::string_view text);

/// Equal texts, compared in time that depends on the lengths alone.
bool sameText(std::string_view a, std::string_view b);

/// Overwrites the text's bytes, then empties it.
void scrub(std::string& text);

}  // namespace dravik
