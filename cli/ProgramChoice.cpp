#include "cli/ProgramChoice.h"

#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "export/ExportForm.h"

namespace glimcli {

namespace {

// Standard input, to the commands that read it: never looked at here.
constexpr std::string_view kStandardInput = "-";

PathKind KindOf(const std::string& operand, const PathProbe& probe)
{
    return operand == kStandardInput ? PathKind::Other : probe(operand);
}

Program NeedsMediaUnless(bool withoutMedia)
{
    return withoutMedia ? Program::WithoutMedia : Program::WithMedia;
}

// --stdout: a BMP converted at its own size. FILE: a BMP, which is one
// picture whatever the options. FOLDER: its BMP pictures, unless --mask
// picks pictures of any kind.
Program ConvertProgram(const Args& args, const PathProbe& probe)
{
    const std::optional<ConvertOptions> options = OptionsToRun(args, ParseConvert);
    if (!options)
        return Program::WithoutMedia;
    const PathKind kind = KindOf(*options->operand, probe);
    if (options->toStdout)
        return NeedsMediaUnless(kind == PathKind::BmpFile && !MayScalePicture(*options));
    if (kind == PathKind::Folder)
        return NeedsMediaUnless(!options->mask);
    return NeedsMediaUnless(kind == PathKind::BmpFile);
}

// The text forms are written by export/ alone; the picture forms, and any
// form added later, are encoded by FFmpeg. An unknown form is an error
// line either program gives.
Program ExportProgram(const Args& args)
{
    const std::optional<std::string> output = ExportOutput(args);
    const std::optional<glim::ExportForm> form = output ? glim::FormOfPath(*output) : std::nullopt;
    return NeedsMediaUnless(!form || *form == glim::ExportForm::Cast || *form == glim::ExportForm::Html);
}

} // namespace

Program PlayProgram(const std::optional<std::string>& source, const PathProbe& probe)
{
    return NeedsMediaUnless(!source || KindOf(*source, probe) == PathKind::Folder);
}

Program ChooseProgram(const Args& all, const PathProbe& probe)
{
    if (all.empty())
        return Program::WithoutMedia;
    const Args rest(all.begin() + 1, all.end());
    if (all.front() == kConvertCommand)
        return ConvertProgram(rest, probe);
    if (all.front() == kPlayCommand)
        return PlayProgram(PlaySource(rest), probe);
    if (all.front() == kExportCommand)
        return ExportProgram(rest);
    return Program::WithoutMedia; // the usage, the version, an unknown command
}

} // namespace glimcli
