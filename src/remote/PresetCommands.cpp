// A preset started from the bus and the command line: looked up by name in the settings file, read
// afresh at each call, and made through the timers core as the menu makes it.
#include "core/PresetStart.h"
#include "files/Presets.h"
#include "remote/BusService.h"

namespace plovenix {

quint64 TimerCommands::StartPreset(const QString& name)
{
    if (!mayChange("StartPreset")) return 0;
    files::TPresets presets;
    try {
        presets = files::LoadPresets();
    } catch (const std::exception& e) {
        refuse(ErrorFailed, QStringLiteral("the presets cannot be read: %1").arg(QString::fromUtf8(e.what())));
        return 0;
    }
    const files::TPresetLine* preset = presets.Find(name.toStdString());
    if (!preset) {
        refuse(ErrorInvalidArgs, NoPresetText(name, presets.Damaged().size()));
        return 0;
    }
    log(QStringLiteral("StartPreset ") + name);
    return core::AddFromPreset(core_, *preset->Rec);
}

QString NoPresetText(const QString& name, std::size_t damaged)
{
    QString text = QStringLiteral("no preset named \"%1\"").arg(name);
    if (damaged > 0)
        text += QStringLiteral(" (%1 damaged preset line%2 in Plovenix.ini passed over)")
                    .arg(damaged)
                    .arg(damaged == 1 ? QString() : QStringLiteral("s"));
    return text;
}

std::optional<QString> PresetRefusal(const QString& name)
{
    try {
        const files::TPresets presets = files::LoadPresets();
        if (presets.Find(name.toStdString())) return std::nullopt;
        return NoPresetText(name, presets.Damaged().size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

quint64 BusService::StartPreset(const QString& name)
{
    const quint64 id = commands_.StartPreset(name);
    answer();
    return id;
}

}  // namespace plovenix
