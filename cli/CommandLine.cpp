/*
 * Turns a command's arguments into options, and a failure into one line on standard error.
 * WalkArguments sorts the arguments into options and operands; WalkArgumentsForOne, TakeValue and
 * ParseWholeNumber build on it and report bad input by throwing UsageError. Every message passes
 * through ShownText before it is printed. FailAbout picks the file prefix and any added cause from
 * the exception's dynamic type, then hands the line to Fail.
 */
#include "cli/CommandLine.h"

#include "cli/TerminalText.h"

#include "base/Errors.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>

namespace glimcli {

namespace {

// The converter reaches every row from rows 0 and 1; a picture without them
// fails with a bare "Scan line index out of range".
const char* const kTooFewRows = "the picture has fewer than 2 rows";

// "FILE: reason" for an error that names the file it is about (the path
// it opened, in full); nothing for any other.
std::optional<std::string> FileAndReason(const std::exception& error)
{
    // An open or create error already carries its full path, so the caller's file name is dropped
    // for these two.
    if (const auto* open = dynamic_cast<const glim::EFOpenError*>(&error))
        return open->Path() + ": " + open->Reason();
    if (const auto* create = dynamic_cast<const glim::EFCreateError*>(&error))
        return create->Path() + ": cannot create: " + create->Reason();
    return std::nullopt;
}

// What the message leaves out, or "" when it says enough.
std::string Cause(const std::exception& error)
{
    if (const auto* write = dynamic_cast<const glim::EWriteError*>(&error))
        return write->Cause();
    if (dynamic_cast<const glim::EInvalidGraphicOperation*>(&error) != nullptr)
        return kTooFewRows;
    return {};
}

} // namespace

void WalkArguments(const Args& args, const std::function<bool(std::size_t& i)>& takeOption,
                   const std::function<void(const std::string&)>& takeOperand)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument shorter than two characters ("-" or an empty one) is an operand, and so is
        // every argument after "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            takeOperand(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (!takeOption(i))
            throw UsageError{"unknown option '" + ShownText(arg) + "'"};
    }
}

void WalkArgumentsForOne(const Args& args, const std::function<bool(std::size_t& i)>& takeOption,
                         std::optional<std::string>& operand, std::string_view what, const bool& helpAsked)
{
    // The first operand is kept; a second one throws at once and is named in the message.
    WalkArguments(args, takeOption, [&](const std::string& arg) {
        if (operand)
            throw UsageError{"one " + std::string(what) + " only, not also '" + ShownText(arg) + "'"};
        operand = arg;
    });
    // An empty operand ("") counts as none, but only when help was not asked for.
    if (!helpAsked && (!operand || operand->empty()))
        throw UsageError{"no " + std::string(what) + " given"};
}

std::optional<std::string> TakeValue(const Args& args, std::size_t& i, std::string_view name)
{
    const std::string& arg = args[i];
    // With name "--size", "--size=80" yields "80" and "--size=" yields ""; "--sizes" fails both
    // tests and yields nothing.
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=')
        return arg.substr(name.size() + 1);
    if (arg != name)
        return std::nullopt;
    // i moves onto the value; a name that is the last argument has no value and throws.
    if (++i == args.size())
        throw UsageError{std::string(name) + " wants a value"};
    return args[i];
}

int32_t ParseWholeNumber(std::string_view text, int32_t min, int32_t max, std::string_view option)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" stops at 'x' and is rejected; a value too big for
    // int32_t fails in from_chars and gets the same message.
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError{std::string(option) + " wants a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + ShownText(text) + "'"};
    }
    return value;
}

std::string Quoted(const std::string& text)
{
    return '\'' + text + '\'';
}

std::string ShownText(std::string_view text)
{
    std::string oneLine;
    oneLine.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR LF pair becomes one blank ("a\r\nb" gives "a b"); a lone CR or LF is passed on
        // to TerminalText unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            oneLine += ' ';
            ++i;
        } else {
            oneLine += text[i];
        }
    }
    return TerminalText(oneLine).Shown();
}

int Fail(std::string_view message)
{
    std::cerr << "glimtrace-cli: " << ShownText(message) << '\n';
    return ExitFailure;
}

int FailAbout(std::string_view file, const std::exception& error)
{
    const std::optional<std::string> named = FileAndReason(error);
    // Any other error gets the caller's file name in front of its what() text.
    std::string line = named ? *named : std::string(file) + ": " + error.what();
    if (const std::string cause = Cause(error); !cause.empty())
        line += " (" + cause + ")";
    return Fail(line);
}

int FailUsage(const UsageError& error, std::string_view shortUsage)
{
    std::cerr << "glimtrace-cli: " << ShownText(error.text) << '\n' << shortUsage;
    // shortUsage is printed as given, without going through ShownText.
    return ExitUsage;
}

} // namespace glimcli
