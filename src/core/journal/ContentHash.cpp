/*
 * Hashes the bytes in one call, giving 32 raw bytes.
 */
#include "journal/ContentHash.h"

#include <QCryptographicHash>

QByteArray contentHash(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}
