// The maker's own staff: the service login and the hidden superuser switch give level 4
// and the editor mode, but only on a computer of the maker's own network, known by the
// host's DNS domain (which, unlike an environment value, a user cannot set).
#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// The built-in service user name (compared in lower case) and the name a level-4 user
// is shown under.
inline const QString kServiceUserName = QStringLiteral("lm_yypt");
inline const QString kSuperUserName = QStringLiteral("LM_Yypt");
// The hidden command-line switch.
inline const QString kSuperUserSwitch = QStringLiteral("\\q7mv4");

// The service password is held only as a salted SHA-256 digest (hexadecimal).
inline constexpr char kServicePasswordSalt[] = "Orvane service login/";
extern const QByteArray kServicePasswordDigest;

// SHA-256 of the salt followed by the password's UTF-8 bytes, in hexadecimal.
QByteArray ServicePasswordDigest(const QString& password);
bool ServicePasswordMatches(const QString& password,
                            const QByteArray& digest = kServicePasswordDigest);

// The DNS domain is one of the maker's: one of its dot-separated labels is one of the
// two three-letter codes (letter case ignored).
bool IsMakersDomain(const QString& dnsDomain);

}  // namespace orvane
