/*
 * Counts live ScrapyardInUse objects in one atomic counter shared by all threads; Active holds
 * while any exists.
 */
#include "korrel/library/ScrapyardUse.h"

#include <atomic>

namespace korrel {

namespace {

std::atomic<int> g_scrapyardUsers { 0 };

} // namespace

ScrapyardInUse::ScrapyardInUse()
{
    ++g_scrapyardUsers;
}

ScrapyardInUse::~ScrapyardInUse()
{
    --g_scrapyardUsers;
}

bool ScrapyardInUse::Active()
{
    return g_scrapyardUsers.load() > 0;
}

} // namespace korrel
