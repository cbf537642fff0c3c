#pragma once

struct TCommandInfo;

// A window that reacts to change notifications. The function-window base implements it and registers
// itself with the data module while it is open.
class ICommandReceiver
{
public:
    virtual ~ICommandReceiver() = default;
    virtual void ExecuteCmd(const TCommandInfo &cmd) = 0;
};
