/*
 * Moves whole blobs between memory and the database in segments, inside the caller's transaction.
 * Both functions turn the engine's exception into fb::Error and release a blob interface that was
 * not closed.
 */
#include "gateway/fb/blob.h"

#include "gateway/fb/attachment.h"
#include "gateway/fb/fbapi.h"
#include "gateway/fb/transaction.h"

namespace fb {

using detail::Status;

QByteArray readBlob(Transaction &transaction, const GDS_QUAD_t &id)
{
    Status st;
    Firebird::IBlob *blob = nullptr;
    QByteArray out;
    try {
        // openBlob takes a pointer to a non-const id, hence the copy.
        ISC_QUAD quad = id;
        blob = transaction.attachment().handle()->openBlob(&st, transaction.handle(), &quad, 0, nullptr);
        char buffer[65535];
        for (;;) {
            unsigned len = 0;
            const int rc = blob->getSegment(&st, sizeof buffer, buffer, &len);
            // Only this result ends the loop. A segment longer than the buffer arrives in pieces,
            // and each piece is appended like a whole segment.
            if (rc == Firebird::IStatus::RESULT_NO_DATA)
                break;
            out.append(buffer, int(len));
        }
        blob->close(&st); // releases on success
    } catch (const Firebird::FbException &e) {
        // Still null when openBlob itself failed.
        if (blob)
            blob->release();
        throw Error::fromStatus(e.getStatus());
    }
    return out;
}

GDS_QUAD_t writeBlob(Transaction &transaction, const QByteArray &data, bool text)
{
    Status st;
    Firebird::IBlob *blob = nullptr;
    ISC_QUAD id{};
    try {
        // For text the bytes are declared UTF-8, which lets the engine store them in the column's own
        // character set when the id is assigned.
        static const unsigned char textBpb[] = {isc_bpb_version1,
                                                isc_bpb_source_type,
                                                1,
                                                1,
                                                isc_bpb_target_type,
                                                1,
                                                1,
                                                isc_bpb_source_interp,
                                                1,
                                                4,
                                                isc_bpb_target_interp,
                                                1,
                                                4};
        // Fills in id, which is returned once the blob is closed. Without `text` no parameter
        // block is passed and the bytes are stored as they come.
        blob = transaction.attachment().handle()->createBlob(
            &st, transaction.handle(), &id, text ? unsigned(sizeof textBpb) : 0u, text ? textBpb : nullptr);
        // A segment's length is limited to 16 bits, so larger data must be split: 70000 bytes go
        // out as 32768, 32768 and 4464. Empty data skips the loop and still gives a valid, empty
        // blob.
        constexpr qsizetype chunk = 32768;
        for (qsizetype pos = 0; pos < data.size(); pos += chunk) {
            const qsizetype n = qMin(chunk, data.size() - pos);
            blob->putSegment(&st, unsigned(n), data.constData() + pos);
        }
        blob->close(&st);
    } catch (const Firebird::FbException &e) {
        if (blob)
            blob->release();
        throw Error::fromStatus(e.getStatus());
    }
    return id;
}

} // namespace fb
