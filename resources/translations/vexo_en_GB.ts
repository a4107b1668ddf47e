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
Go on with them?</numerusform>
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
