; a full project
[Installer]
Stub = tarvostub.exe
Output = out/Setup.exe
Token = build-1
Hidden = no
Compression = 6
PieceSize = 1.44M
DiskSize = 0

[Engine]
File = engine.exe
Arguments = /S

[Setup Files]
File = readme.txt
Folder = extra

[Product Files]
File = app.exe

[Update]
Server = http://updates.example/app
InfoFile = App.info
AgentFile = AppAgent.exe

[Web]
Address = http://download.example
Output = out/WebSetup.exe
AskBeforeDownload = 1

[Language English]
s0 = Tarvo Installation Suite
s10 = "  Downloading File...  "
Charset = 0
FontName = Tahoma

[Language  Deutsch]
s10 = Lade Datei...
s11 = <b>INTERNET DOWNLOAD</b><p>Größe: <SIZE> MB
