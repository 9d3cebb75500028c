// Checks application signatures.
#ifndef KIT_APP_APP_SIGNATURE_H
#define KIT_APP_APP_SIGNATURE_H

namespace kit {

// True for a MIME string "application/x-vnd.<name>": the supertype
// "application" (any case), a subtype starting "x-vnd." followed by at least
// one character, only MIME token characters, at most 239 bytes in all.
bool IsApplicationSignature(const char* signature);

}  // namespace kit

#endif
