#pragma once

// The gateway's own layer over the engine: only the gateway (and the tests that look into a database)
// compile against it.
#ifndef SENDORA_FB_LAYER
#error "src/gateway/fb belongs to the gateway: use its calls (TDm1, TCatalogue, ...) instead"
#endif

#include <QString>
#include <QStringList>
#include <functional>

namespace fb {

class Attachment;

// Splits an isql-style script into statements: "--" and "/* */" comments and quoted text ('...', "...")
// are respected, "SET TERM x ;" changes the terminator (for procedures and triggers), and the client-only
// commands isql understands (SET TERM, SET SQL DIALECT, SET NAMES, SET AUTODDL, COMMIT, ROLLBACK) are left
// out. Statements come back trimmed, without their terminator; empty ones are dropped.
QStringList splitScript(const QString &script);

// Runs every statement of `script` on `attachment`, each in its own transaction committed at once (so DDL
// is visible to the statements that follow). Stops at the first failure and throws fb::Error with the
// database's message and the failing statement in Error::sql(). `progress` (optional) hears of each
// statement before it runs: index from 0 and count.
void runScript(Attachment &attachment, const QString &script,
               const std::function<void(int index, int count)> &progress = {});

} // namespace fb
