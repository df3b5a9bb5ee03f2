#pragma once

// The scrapyards are in use while a file operation (an undo too) waits for the user in the middle
// of its work: the library's questions and a long job's progress handle the thread's messages,
// and emptying a scrapyard then would pull items from under the operation. The explorer's
// answers to the library mark that time; emptying waits until it is over.

namespace korrel {

class ScrapyardInUse {
public:
    ScrapyardInUse();
    ~ScrapyardInUse();
    ScrapyardInUse(const ScrapyardInUse&) = delete;
    ScrapyardInUse& operator=(const ScrapyardInUse&) = delete;

    static bool Active();
};

} // namespace korrel
