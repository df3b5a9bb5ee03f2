#pragma once

// The thumbnail store keeps each preview under the key the file-system database gave its file. A
// database started anew (none was there, or the one there could not be read) gives its keys out
// from 0 again, so every preview stored before would show on another file: the store is emptied
// with it.
//
// The store may be held at that moment by another program (the preview generator writes it while
// the browser is inactive), and only its holder may write it. So the program that starts the
// database first leaves the marker "<index base>.outdated" beside the store, then empties the store
// if no one holds it. Whoever opens the store while the marker is there empties it before anything
// else. The marker goes only after the records and the index are empty, so a program stopped at
// any step leaves it for the next one.

#include <optional>
#include <string>
#include <string_view>

#include "fslib/Forward.h"

namespace suite {

// Two programs may hold two databases at once (one started anew while the other still has the
// old one), and the last to save wins. So the marker names the database whose start made it: a
// token kept in that database (a configuration block) and written into the marker. Once the
// database in use is another one (the one the store was kept for was saved over it), the marker
// lapses. A marker without a token, or an opener that does not know its database, empties as
// before.

// The token a database started anew was given; "" for a database without one.
std::string DatabaseRenewalToken(const FileSystemRoot& root);
// For a tree started anew: gives it a new token, then renews the store for it (RenewThumbStore).
bool RenewThumbStoreFor(FileSystemRoot& root, std::string_view storePath, std::string_view indexBase);
// Whether a store is to be emptied before it is used with the database of that token (none: not
// known). A marker made for another database than the one in use lapses here (it is removed).
bool ThumbStoreOutdatedFor(std::string_view indexBase, const std::optional<std::string>& databaseToken);

// The marker's host path ("<index base>.outdated"); empty when the base cannot be resolved.
std::string OutdatedThumbsMarker(std::string_view indexBase);
bool IsThumbStoreOutdated(std::string_view indexBase);

// Marks the store outdated, then empties it unless another holder has it open. True when the store
// is empty and the marker gone (or there is no store at all); false when the emptying is left to
// the store's next opener (the marker stays), or when not even the marker could be made.
bool RenewThumbStore(std::string_view storePath, std::string_view indexBase, std::string_view token = {});

// Empties an outdated store: its records (a new empty file, which gdbm refuses while another
// writer holds the store), its index and the index's journal, then the marker. False, with the
// marker kept, when a step failed. The caller must not hold the store open itself.
bool EmptyOutdatedThumbStore(std::string_view storePath, std::string_view indexBase);

} // namespace suite
