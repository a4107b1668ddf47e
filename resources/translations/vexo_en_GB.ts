<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
    <context>
        <name>CopyPages</name>
        <message numerus="yes">
            <source>%Ln pen(s)</source>
            <translation>
                <numerusform>%Ln pen</numerusform>
                <numerusform>%Ln pens</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Take out the used USB pen(s) %1.</source>
            <translation>
                <numerusform>Take out the used USB pen %1.</numerusform>
                <numerusform>Take out the used USB pens %1.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>JobValidator</name>
        <message numerus="yes">
            <source>The job asks for %n copies; it can make 1 to %1.</source>
            <translation>
                <numerusform>The job asks for %n copy; it can make 1 to %1.</numerusform>
                <numerusform>The job asks for %n copies; it can make 1 to %1.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The job uses %n USB port(s); it can use 1 to %1 (no more than the copies, and a pen needs a drive letter of its own).</source>
            <translation>
                <numerusform>The job uses %n USB port; it can use 1 to %1 (no more than the copies, and a pen needs a drive letter of its own).</numerusform>
                <numerusform>The job uses %n USB ports; it can use 1 to %1 (no more than the copies, and a pen needs a drive letter of its own).</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n source file(s) cannot be read: %1</source>
            <translation>
                <numerusform>%n source file cannot be read: %1</numerusform>
                <numerusform>%n source files cannot be read: %1</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n source entry(s) are not plain files (a pipe, a socket or a device) and cannot be copied: %1</source>
            <translation>
                <numerusform>%n source entry is not a plain file (a pipe, a socket or a device) and cannot be copied: %1</numerusform>
                <numerusform>%n source entries are not plain files (a pipe, a socket or a device) and cannot be copied: %1</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n source entry(s) cannot be copied: %1</source>
            <translation>
                <numerusform>%n source entry cannot be copied: %1</numerusform>
                <numerusform>%n source entries cannot be copied: %1</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>Monitor</name>
        <message numerus="yes">
            <source>Please insert %n more USB pen(s).</source>
            <translation>
                <numerusform>Please insert %n more USB pen.</numerusform>
                <numerusform>Please insert %n more USB pens.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Please remove the USB pens from all drives and insert %n more pen(s).</source>
            <translation>
                <numerusform>Please remove the USB pens from all drives and insert %n more pen.</numerusform>
                <numerusform>Please remove the USB pens from all drives and insert %n more pens.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>PenCopier</name>
        <message numerus="yes">
            <source>The USB pen(s) %1 will be left incomplete.</source>
            <translation>
                <numerusform>The USB pen %1 will be left incomplete.</numerusform>
                <numerusform>The USB pens %1 will be left incomplete.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Only %Ln USB pen(s) plugged in.
Go on with them?</source>
            <translation>
                <numerusform>Only %Ln USB pen plugged in.
Go on with it?</numerusform>
                <numerusform>Only %Ln USB pens plugged in.
Go on with them?</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>SizeText</name>
        <message numerus="yes">
            <source>%Ln byte(s)</source>
            <translation>
                <numerusform>%Ln byte</numerusform>
                <numerusform>%Ln bytes</numerusform>
            </translation>
        </message>
    </context>
</TS>
