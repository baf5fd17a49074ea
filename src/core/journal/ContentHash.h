#pragma once
#include <QByteArray>
#include <QByteArrayView>

// The fingerprint the journal keeps of a document's bytes (BLAKE2b, 256 bits): equal
// bytes give equal fingerprints, and a change of any byte another. Thread-safe.
QByteArray contentHash(QByteArrayView bytes);
