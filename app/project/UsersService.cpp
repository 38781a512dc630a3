/*
 * Computes the salted digest of a service password, compares it with a stored one, and recognises
 * the maker's DNS domains by their labels.
 */
#include "project/UsersService.h"

#include <QCryptographicHash>
#include <QStringList>

namespace orvane {

namespace {

// The maker's two network codes.
const QStringList kMakersDomainCodes = {QStringLiteral("krv"), QStringLiteral("kvl")};

}  // namespace

const QByteArray kServicePasswordDigest =
    QByteArrayLiteral("05ef588171a2096e2d3f3a9208f44212adfebdb376c5897c2a4e0b98f80f152e");

QByteArray ServicePasswordDigest(const QString& password) {
    // toHex yields lower-case hexadecimal, so a digest given for comparison must be lower case
    // too.
    const QByteArray salted = QByteArray(kServicePasswordSalt) + password.toUtf8();
    return QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex();
}

bool ServicePasswordMatches(const QString& password, const QByteArray& digest) {
    // An empty password never matches, whatever digest it is given.
    return !password.isEmpty() && ServicePasswordDigest(password) == digest;
}

bool IsMakersDomain(const QString& dnsDomain) {
    // Whole labels are compared, so "a.KRV.net" matches but "krvx.net" does not. Empty labels from
    // ".." or a leading dot are skipped.
    for (const QString& label : dnsDomain.split(u'.', Qt::SkipEmptyParts))
        if (kMakersDomainCodes.contains(label, Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace orvane
