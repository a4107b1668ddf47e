<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Vexo</source>
        <translation>Acerca do Vexo</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vexo %1&lt;/h3&gt;&lt;p&gt;Duplicates one folder onto many USB pens at once.&lt;/p&gt;&lt;p&gt;Copyright © 2026 Norvane. All rights reserved.&lt;/p&gt;&lt;p&gt;Built with Qt %2, used under the GNU Lesser General Public License, version 3.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Vexo %1&lt;/h3&gt;&lt;p&gt;Duplica uma pasta em muitas pens USB ao mesmo tempo.&lt;/p&gt;&lt;p&gt;Copyright © 2026 Norvane. Todos os direitos reservados.&lt;/p&gt;&lt;p&gt;Feito com Qt %2, usado ao abrigo da GNU Lesser General Public License, versão 3.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CopyPages</name>
    <message>
        <source>Click to show the job&apos;s log.</source>
        <translation>Clique para ver o registo do trabalho.</translation>
    </message>
    <message>
        <source>Click to hide the job&apos;s log.</source>
        <translation>Clique para ocultar o registo do trabalho.</translation>
    </message>
    <message>
        <source>Show the full report</source>
        <translation>Mostrar o relatório completo</translation>
    </message>
    <message>
        <source>Hide the full report</source>
        <translation>Ocultar o relatório completo</translation>
    </message>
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
            <numerusform>Retire a pen USB usada %1.</numerusform>
            <numerusform>Retire as pens USB usadas %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Guardar…</translation>
    </message>
    <message>
        <source>Save the table of pens as CSV or PDF.</source>
        <translation>Guardar a tabela de pens como CSV ou PDF.</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Imprimir…</translation>
    </message>
    <message>
        <source>Print the table of pens.</source>
        <translation>Imprimir a tabela de pens.</translation>
    </message>
    <message>
        <source>USB pens of the job</source>
        <translation>Pens USB do trabalho</translation>
    </message>
    <message>
        <source>Vexo report: %1</source>
        <translation>Relatório do Vexo: %1</translation>
    </message>
    <message>
        <source>the PDF could not be written</source>
        <translation>não foi possível escrever o PDF</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Tabela CSV (*.csv)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Save the report</source>
        <translation>Guardar o relatório</translation>
    </message>
    <message>
        <source>The report cannot be saved as %1: %2.</source>
        <translation>O relatório não pode ser guardado como %1: %2.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DeviceTarget</name>
    <message>
        <source>the pen is not present</source>
        <translation>a pen não está ligada</translation>
    </message>
    <message>
        <source>the pen is not open</source>
        <translation>a pen não está aberta</translation>
    </message>
</context>
<context>
    <name>Drive</name>
    <message>
        <source>no such drive</source>
        <translation>essa unidade não existe</translation>
    </message>
    <message>
        <source>the pen is gone</source>
        <translation>a pen já não está lá</translation>
    </message>
    <message>
        <source>no drive backend</source>
        <translation>não há acesso às unidades</translation>
    </message>
    <message>
        <source>%1 cannot be formatted on this system</source>
        <translation>%1 não pode ser formatado neste sistema</translation>
    </message>
    <message>
        <source>autorun.inf could not be written</source>
        <translation>não foi possível escrever o autorun.inf</translation>
    </message>
    <message>
        <source>the operation failed</source>
        <translation>a operação falhou</translation>
    </message>
    <message>
        <source>the pen was removed</source>
        <translation>a pen foi retirada</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>it is a FIFO, not a file: it cannot be copied</source>
        <translation>é um pipe (FIFO), não um ficheiro: não pode ser copiado</translation>
    </message>
    <message>
        <source>it is a socket, not a file: it cannot be copied</source>
        <translation>é um socket, não um ficheiro: não pode ser copiado</translation>
    </message>
    <message>
        <source>it is a device, not a file: it cannot be copied</source>
        <translation>é um dispositivo, não um ficheiro: não pode ser copiado</translation>
    </message>
    <message>
        <source>it is neither a file nor a folder: it cannot be copied</source>
        <translation>não é um ficheiro nem uma pasta: não pode ser copiado</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>não pode ser lido: %1</translation>
    </message>
    <message>
        <source>the link leads round in a loop</source>
        <translation>a ligação forma um ciclo</translation>
    </message>
    <message>
        <source>the link leads nowhere</source>
        <translation>a ligação não leva a lado nenhum</translation>
    </message>
    <message>
        <source>the link leads back into a folder that holds it</source>
        <translation>a ligação leva de volta a uma pasta que a contém</translation>
    </message>
    <message>
        <source>the folder cannot be listed: %1</source>
        <translation>não é possível listar a pasta: %1</translation>
    </message>
</context>
<context>
    <name>FormRules</name>
    <message>
        <source>NTFS keeps up to %1 characters.</source>
        <translation>O NTFS guarda até %1 caracteres.</translation>
    </message>
    <message>
        <source>FAT32 keeps up to %1 characters.</source>
        <translation>O FAT32 guarda até %1 caracteres.</translation>
    </message>
    <message>
        <source>Up to %1 characters: a pen that is not formatted may be FAT32.</source>
        <translation>Até %1 caracteres: uma pen não formatada pode ser FAT32.</translation>
    </message>
</context>
<context>
    <name>ImageCheck</name>
    <message>
        <source>the pen is not present</source>
        <translation>a pen não está ligada</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>a verificação foi interrompida</translation>
    </message>
    <message>
        <source>the image was not read whole</source>
        <translation>a imagem não foi lida por inteiro</translation>
    </message>
    <message>
        <source>the image&apos;s SHA-256 is %1, not the expected %2</source>
        <translation>o SHA-256 da imagem é %1, não o esperado %2</translation>
    </message>
    <message>
        <source>its medium cannot be read: %1</source>
        <translation>o seu suporte não pode ser lido: %1</translation>
    </message>
    <message>
        <source>no memory to read the medium back</source>
        <translation>não há memória para reler o suporte</translation>
    </message>
    <message>
        <source>its medium cannot be read at byte %1: %2</source>
        <translation>o seu suporte não pode ser lido no byte %1: %2</translation>
    </message>
    <message>
        <source>its medium ends at byte %1, before the image&apos;s %2 bytes</source>
        <translation>o seu suporte acaba no byte %1, antes dos %2 bytes da imagem</translation>
    </message>
    <message>
        <source>it does not hold the image: it differs within the 64 KiB from byte %1</source>
        <translation>não contém a imagem: difere nos 64 KiB a partir do byte %1</translation>
    </message>
</context>
<context>
    <name>ImageChecksum</name>
    <message>
        <source>The checksum file %1 cannot be read: %2</source>
        <translation>Não é possível ler o ficheiro de soma de verificação %1: %2</translation>
    </message>
    <message>
        <source>The checksum file %1 holds no SHA-256 checksum</source>
        <translation>O ficheiro de soma de verificação %1 não contém nenhuma soma SHA-256</translation>
    </message>
    <message>
        <source>The checksum file %1 holds no checksum for %2</source>
        <translation>O ficheiro de soma de verificação %1 não contém nenhuma soma para %2</translation>
    </message>
</context>
<context>
    <name>ImageReader</name>
    <message>
        <source>the job holds no image to read</source>
        <translation>o trabalho não tem nenhuma imagem para ler</translation>
    </message>
    <message>
        <source>it changed after the set listed it</source>
        <translation>mudou depois de o grupo o ter listado</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>mudou enquanto era lido</translation>
    </message>
    <message>
        <source>it ended after %1 bytes, not %2</source>
        <translation>terminou após %1 bytes, não %2</translation>
    </message>
    <message>
        <source>it holds more than the %1 bytes it was measured at</source>
        <translation>contém mais do que os %1 bytes que foram medidos</translation>
    </message>
</context>
<context>
    <name>ImageSource</name>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>não pode ser aberto: %1</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>não é um ficheiro normal</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>está vazio</translation>
    </message>
    <message>
        <source>it is compressed more than once</source>
        <translation>está comprimido mais do que uma vez</translation>
    </message>
    <message>
        <source>it is a compressed zip archive: only a zip file itself can hold an image</source>
        <translation>é um arquivo zip comprimido: só um ficheiro zip sem compressão pode conter uma imagem</translation>
    </message>
    <message>
        <source>it is a %1 archive, not an image</source>
        <translation>é um arquivo %1, não uma imagem</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>não pode ser lido: %1</translation>
    </message>
    <message>
        <source>it is compressed with %1, which is not taken for images</source>
        <translation>está comprimido com %1, que não é aceite para imagens</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>não contém dados</translation>
    </message>
    <message>
        <source>it holds no data, or its data cannot be unpacked</source>
        <translation>não contém dados, ou os seus dados não podem ser descomprimidos</translation>
    </message>
    <message>
        <source>it is a zip archive that holds no file</source>
        <translation>é um arquivo zip que não contém nenhum ficheiro</translation>
    </message>
    <message numerus="yes">
        <source>it is a zip archive that holds %n files, not one image</source>
        <translation>
            <numerusform>é um arquivo zip que contém %n ficheiro, não uma imagem</numerusform>
            <numerusform>é um arquivo zip que contém %n ficheiros, não uma imagem</numerusform>
        </translation>
    </message>
    <message>
        <source>the one entry of its zip archive is not a file</source>
        <translation>a única entrada do seu arquivo zip não é um ficheiro</translation>
    </message>
    <message>
        <source>its image in the zip archive is encrypted</source>
        <translation>a sua imagem dentro do arquivo zip está cifrada</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>não está aberto</translation>
    </message>
    <message>
        <source>the gzip data is cut short</source>
        <translation>os dados gzip estão incompletos</translation>
    </message>
    <message>
        <source>the gzip data is damaged</source>
        <translation>os dados gzip estão danificados</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>erro desconhecido</translation>
    </message>
</context>
<context>
    <name>IntegrityCheck</name>
    <message>
        <source>the pen is not present</source>
        <translation>a pen não está ligada</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>a verificação foi interrompida</translation>
    </message>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 não foi copiado: %2</translation>
    </message>
    <message>
        <source>the folder %1 is missing on the pen</source>
        <translation>falta a pasta %1 na pen</translation>
    </message>
    <message>
        <source>%1 is missing on the pen</source>
        <translation>falta %1 na pen</translation>
    </message>
    <message>
        <source>%1 cannot be opened on the pen: %2</source>
        <translation>%1 não pode ser aberto na pen: %2</translation>
    </message>
    <message>
        <source>%1 on the pen is no file</source>
        <translation>%1 não é um ficheiro na pen</translation>
    </message>
    <message>
        <source>%1 has %2 bytes on the pen instead of %3</source>
        <translation>%1 tem %2 bytes na pen em vez de %3</translation>
    </message>
    <message>
        <source>%1 cannot be read on the pen: %2</source>
        <translation>%1 não pode ser lido na pen: %2</translation>
    </message>
    <message>
        <source>the source file %1 cannot be read</source>
        <translation>não é possível ler o ficheiro de origem %1</translation>
    </message>
    <message>
        <source>%1 differs from the source</source>
        <translation>%1 difere da origem</translation>
    </message>
    <message>
        <source>the copy of the set did not finish</source>
        <translation>a cópia do grupo não terminou</translation>
    </message>
    <message>
        <source>the source file %1 could not be read whole</source>
        <translation>não foi possível ler o ficheiro de origem %1 por inteiro</translation>
    </message>
    <message>
        <source>its copies cannot be read from the medium: %1</source>
        <translation>as suas cópias não podem ser lidas do suporte: %1</translation>
    </message>
</context>
<context>
    <name>JobFile</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Não é possível ler o ficheiro %1.</translation>
    </message>
    <message>
        <source>The file %1 is not a Vexo job.</source>
        <translation>O ficheiro %1 não é um trabalho do Vexo.</translation>
    </message>
    <message>
        <source>The job asks for the autorun lock on pens formatted as FAT32; the lock needs NTFS.</source>
        <translation>O trabalho pede o bloqueio do autorun em pens formatadas em FAT32; o bloqueio precisa de NTFS.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>Não é possível escrever o ficheiro %1: %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>Não é possível escrever o ficheiro %1.</translation>
    </message>
    <message>
        <source>It takes true or false.</source>
        <translation>Aceita true ou false.</translation>
    </message>
    <message>
        <source>The key %1 holds &quot;%2&quot;. %3</source>
        <translation>A chave %1 contém &quot;%2&quot;. %3</translation>
    </message>
    <message>
        <source>It takes one text, in double quotes when it holds a comma.</source>
        <translation>Aceita um texto, entre aspas duplas quando tem uma vírgula.</translation>
    </message>
    <message>
        <source>The number of copies is a whole number from 1 to %1.</source>
        <translation>O número de cópias é um número inteiro de 1 a %1.</translation>
    </message>
    <message>
        <source>The number of USB ports is a whole number from 1 to %1: no more than the copies, and a pen needs a drive letter of its own.</source>
        <translation>O número de portas USB é um número inteiro de 1 a %1: não mais do que as cópias, e cada pen precisa da sua própria letra de unidade.</translation>
    </message>
    <message>
        <source>It takes a SHA-256: 64 hexadecimal digits.</source>
        <translation>Aceita um SHA-256: 64 dígitos hexadecimais.</translation>
    </message>
    <message>
        <source>The job names both a source folder and a disk image; it takes one of them.</source>
        <translation>O trabalho indica ao mesmo tempo uma pasta de origem e uma imagem de disco; aceita apenas uma delas.</translation>
    </message>
</context>
<context>
    <name>JobFileDialogs</name>
    <message>
        <source>Open Job</source>
        <translation>Abrir trabalho</translation>
    </message>
    <message>
        <source>Vexo job (*.vexojob)</source>
        <translation>Trabalho do Vexo (*.vexojob)</translation>
    </message>
    <message>
        <source>Save Job</source>
        <translation>Guardar trabalho</translation>
    </message>
    <message>
        <source>The job file %1 was not opened.</source>
        <translation>O ficheiro de trabalho %1 não foi aberto.</translation>
    </message>
    <message>
        <source>The job writes a disk image; it ignores %1, which do not apply to an image.</source>
        <translation>O trabalho escreve uma imagem de disco; ignora %1, que não se aplicam a uma imagem.</translation>
    </message>
</context>
<context>
    <name>JobOptions</name>
    <message>
        <source>NTFS</source>
        <translation>NTFS</translation>
    </message>
    <message>
        <source>NTFS (not available here)</source>
        <translation>NTFS (indisponível aqui)</translation>
    </message>
</context>
<context>
    <name>JobRunner</name>
    <message>
        <source>cannot read the job file %1</source>
        <translation>não é possível ler o ficheiro de trabalho %1</translation>
    </message>
    <message>
        <source>%1 is not a job file</source>
        <translation>%1 não é um ficheiro de trabalho</translation>
    </message>
    <message>
        <source>Number of USB pens copied: %1 / %2</source>
        <translation>Pens USB copiadas: %1 / %2</translation>
    </message>
    <message>
        <source>Number of failed USB pens: %1</source>
        <translation>Pens USB com falhas: %1</translation>
    </message>
    <message>
        <source>Total time: %1</source>
        <translation>Tempo total: %1</translation>
    </message>
    <message>
        <source>Average time per USB pen: %1</source>
        <translation>Tempo médio por pen USB: %1</translation>
    </message>
    <message>
        <source>%1 of %2 pens copied, %3% done, %4</source>
        <translation>%1 de %2 pens copiadas, %3% concluído, %4</translation>
    </message>
    <message>
        <source>the job cannot run:
  %1</source>
        <translation>o trabalho não pode ser executado:
  %1</translation>
    </message>
    <message>
        <source>USB pens left incomplete: %1</source>
        <translation>Pens USB incompletas: %1</translation>
    </message>
    <message>
        <source>the job file %1 is refused:
  %2</source>
        <translation>o ficheiro de trabalho %1 é recusado:
  %2</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>não pode ser escrito</translation>
    </message>
    <message>
        <source>The job writes a disk image; it ignores %1, which do not apply to an image.</source>
        <translation>O trabalho escreve uma imagem de disco; ignora %1, que não se aplicam a uma imagem.</translation>
    </message>
</context>
<context>
    <name>JobValidator</name>
    <message numerus="yes">
        <source>The job asks for %n copies; it can make 1 to %1.</source>
        <translation>
            <numerusform>O trabalho pede %n cópia; pode fazer de 1 a %1.</numerusform>
            <numerusform>O trabalho pede %n cópias; pode fazer de 1 a %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The job uses %n USB port(s); it can use 1 to %1 (no more than the copies, and a pen needs a drive letter of its own).</source>
        <translation>
            <numerusform>O trabalho usa %n porta USB; pode usar de 1 a %1 (não mais do que as cópias, e cada pen precisa da sua própria letra de unidade).</numerusform>
            <numerusform>O trabalho usa %n portas USB; pode usar de 1 a %1 (não mais do que as cópias, e cada pen precisa da sua própria letra de unidade).</numerusform>
        </translation>
    </message>
    <message>
        <source>The label &quot;%1&quot; cannot be written: %2</source>
        <translation>Não é possível escrever o nome «%1»: %2</translation>
    </message>
    <message>
        <source>Pens cannot be formatted with %1 on this system.</source>
        <translation>As pens não podem ser formatadas em %1 neste sistema.</translation>
    </message>
    <message>
        <source>The protection against viruses needs the pens formatted with NTFS.</source>
        <translation>A proteção antivírus precisa das pens formatadas em NTFS.</translation>
    </message>
    <message>
        <source>The job names no source folder.</source>
        <translation>O trabalho não indica nenhuma pasta de origem.</translation>
    </message>
    <message>
        <source>The source folder %1 does not exist.</source>
        <translation>A pasta de origem %1 não existe.</translation>
    </message>
    <message>
        <source>The source folder %1 cannot be read.</source>
        <translation>Não é possível ler a pasta de origem %1.</translation>
    </message>
    <message>
        <source>The source folder %1 is, or holds, the pens: the job would write into its own source.</source>
        <translation>A pasta de origem %1 é, ou contém, as pens: o trabalho escreveria na sua própria origem.</translation>
    </message>
    <message>
        <source>The source folder %1 holds no file.</source>
        <translation>A pasta de origem %1 não contém nenhum ficheiro.</translation>
    </message>
    <message numerus="yes">
        <source>%n source file(s) cannot be read: %1</source>
        <translation>
            <numerusform>Não é possível ler %n ficheiro da origem: %1</numerusform>
            <numerusform>Não é possível ler %n ficheiros da origem: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The protection against viruses locks the pen&apos;s autorun.inf, which only a label or the source brings: give the pens a label.</source>
        <translation>A proteção antivírus bloqueia o autorun.inf da pen, que só um nome ou a origem trazem: dê um nome às pens.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n source entry(s) cannot be copied: %1</source>
        <translation>
            <numerusform>%n entrada da origem não pode ser copiada: %1</numerusform>
            <numerusform>%n entradas da origem não podem ser copiadas: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The source %1 is a file, not a folder.</source>
        <translation>A origem %1 é um ficheiro, não uma pasta.</translation>
    </message>
    <message>
        <source>The job names both a source folder and a disk image; it takes one of them.</source>
        <translation>O trabalho indica ao mesmo tempo uma pasta de origem e uma imagem de disco; aceita apenas uma delas.</translation>
    </message>
    <message>
        <source>The disk image %1 does not exist.</source>
        <translation>A imagem de disco %1 não existe.</translation>
    </message>
    <message>
        <source>The disk image %1 is not a file.</source>
        <translation>A imagem de disco %1 não é um ficheiro.</translation>
    </message>
    <message>
        <source>The disk image %1 lies among the pens&apos; own files: the job would write into its own source.</source>
        <translation>A imagem de disco %1 está entre os ficheiros próprios das pens: o trabalho escreveria na sua própria origem.</translation>
    </message>
    <message>
        <source>The disk image %1 cannot be used: %2</source>
        <translation>A imagem de disco %1 não pode ser usada: %2</translation>
    </message>
</context>
<context>
    <name>LearnPortsDialog</name>
    <message>
        <source>Learn the USB ports</source>
        <translation>Aprender as portas USB</translation>
    </message>
    <message>
        <source>Plug a USB pen into each port of the station in turn, from left to right. Each lamp of the window will then stand for one port, in this order.</source>
        <translation>Ligue uma pen USB a cada porta da estação, uma após outra, da esquerda para a direita. Cada luz da janela representará então uma porta, por esta ordem.</translation>
    </message>
    <message>
        <source>Done</source>
        <extracomment>The button that keeps the ports learned so far.</extracomment>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>The USB pen %1 does not tell its port (a virtual pen, or not on USB); it is ignored.</source>
        <extracomment>%1 is a drive letter.</extracomment>
        <translation>A pen USB %1 não indica a sua porta (uma pen virtual, ou fora do USB); é ignorada.</translation>
    </message>
    <message>
        <source>The USB pen %1 is in port %2, learned already.</source>
        <extracomment>%1 is a drive letter, %2 the number of a port already learned.</extracomment>
        <translation>A pen USB %1 está na porta %2, já aprendida.</translation>
    </message>
    <message>
        <source>Port %1 learned with the USB pen %2.</source>
        <extracomment>%1 is the number of the port, %2 a drive letter.</extracomment>
        <translation>Porta %1 aprendida com a pen USB %2.</translation>
    </message>
    <message>
        <source>Port %1:</source>
        <extracomment>Before the path of a learned port; %1 is its number from the left.</extracomment>
        <translation>Porta %1:</translation>
    </message>
    <message>
        <source>name (optional)</source>
        <extracomment>Shown in an empty name field of a port.</extracomment>
        <translation>nome (opcional)</translation>
    </message>
    <message>
        <source>Name of port %1</source>
        <translation>Nome da porta %1</translation>
    </message>
    <message>
        <source>Plug a USB pen into port %1.</source>
        <extracomment>%1 is the number of the port, counting from the left.</extracomment>
        <translation>Ligue uma pen USB à porta %1.</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>Please insert more USB pens.</source>
        <translation>Ligue mais pens USB.</translation>
    </message>
    <message>
        <source>Drive %1 is ejected.</source>
        <translation>A unidade %1 foi ejetada.</translation>
    </message>
    <message>
        <source>Remove pens.</source>
        <comment>Title for System tray message</comment>
        <translation>Retire as pens.</translation>
    </message>
    <message>
        <source>Vexo job finished.</source>
        <comment>Title for System tray message</comment>
        <translation>O trabalho do Vexo terminou.</translation>
    </message>
    <message>
        <source>Vexo job finished.</source>
        <translation>O trabalho do Vexo terminou.</translation>
    </message>
    <message>
        <source>Process is aborted.</source>
        <translation>O processo foi interrompido.</translation>
    </message>
    <message>
        <source>no pens are available</source>
        <translation>não há pens disponíveis</translation>
    </message>
    <message>
        <source>The job cannot start: %1.</source>
        <translation>O trabalho não pode começar: %1.</translation>
    </message>
    <message>
        <source>Vexo needs more USB pens.</source>
        <comment>Title for System tray message</comment>
        <translation>O Vexo precisa de mais pens USB.</translation>
    </message>
    <message>
        <source>Preparing the Vexo job...</source>
        <translation>A preparar o trabalho do Vexo...</translation>
    </message>
    <message>
        <source>the source folder %1 is gone or holds no file any more; no pen was touched</source>
        <translation>a pasta de origem %1 já não existe ou já não contém ficheiros; nenhuma pen foi tocada</translation>
    </message>
    <message>
        <source>Drive %1 isn&apos;t ejected: %2. Remove it manually.</source>
        <translation>A unidade %1 não foi ejetada: %2. Retire-a à mão.</translation>
    </message>
    <message numerus="yes">
        <source>Please insert %n more USB pen(s).</source>
        <translation>
            <numerusform>Insira mais %n pen USB.</numerusform>
            <numerusform>Insira mais %n pens USB.</numerusform>
        </translation>
    </message>
    <message>
        <source>The USB pen %1 holds the source folder or the program; it is not used as a pen.</source>
        <translation>A pen USB %1 contém a pasta de origem ou o programa; não é usada como pen.</translation>
    </message>
    <message>
        <source>the pen was removed</source>
        <translation>a pen foi retirada</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The USB pen %1 left while its set was processed (%2); it counts as failed.</source>
        <translation>A pen USB %1 foi retirada enquanto o seu grupo era processado (%2); conta como falhada.</translation>
    </message>
    <message>
        <source>every pen of the set failed the same way (%1), so the cause is not the pens</source>
        <translation>todas as pens do grupo falharam da mesma forma (%1), por isso a causa não são as pens</translation>
    </message>
    <message numerus="yes">
        <source>Please remove the USB pens from all drives and insert %n more pen(s).</source>
        <translation>
            <numerusform>Retire as pens USB de todas as unidades e insira mais %n pen.</numerusform>
            <numerusform>Retire as pens USB de todas as unidades e insira mais %n pens.</numerusform>
        </translation>
    </message>
    <message>
        <source>The job stops: %1.</source>
        <translation>O trabalho para: %1.</translation>
    </message>
    <message>
        <source>Vexo job stopped.</source>
        <comment>Title for System tray message</comment>
        <translation>Trabalho do Vexo parado.</translation>
    </message>
    <message>
        <source>The link %1 is left out: %2</source>
        <translation>A ligação %1 fica de fora: %2</translation>
    </message>
    <message>
        <source>Vexo is copying onto USB pens</source>
        <translation>O Vexo está a copiar para pens USB</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Drive %1: %2</source>
        <translation>Unidade %1: %2</translation>
    </message>
    <message>
        <source>The source file %1 cannot be copied: %2.</source>
        <translation>Não é possível copiar o ficheiro de origem %1: %2.</translation>
    </message>
    <message>
        <source>the source file %1 could not be copied</source>
        <translation>não foi possível copiar o ficheiro de origem %1</translation>
    </message>
    <message>
        <source>the source file %1 could not be copied; the source must stay readable and unchanged while the job runs</source>
        <translation>não foi possível copiar o ficheiro de origem %1; a origem tem de continuar legível e sem alterações enquanto o trabalho decorre</translation>
    </message>
    <message>
        <source>the job was aborted</source>
        <translation>o trabalho foi interrompido</translation>
    </message>
    <message>
        <source>Drive %1 is unmounted; it can be taken out.</source>
        <translation>A unidade %1 foi desmontada; já pode ser retirada.</translation>
    </message>
    <message>
        <source>Drive %1 stays mounted: %2.</source>
        <translation>A unidade %1 continua montada: %2.</translation>
    </message>
    <message>
        <source>not enough disk space: a pen needs at least %1</source>
        <translation>falta capacidade: uma pen precisa de pelo menos %1</translation>
    </message>
    <message>
        <source>not enough free space: a pen needs at least %1 available</source>
        <translation>falta espaço livre: uma pen precisa de pelo menos %1 disponíveis</translation>
    </message>
    <message>
        <source>%1 pens in a row were turned away the same way (%2)</source>
        <translation>%1 pens seguidas foram recusadas pela mesma causa (%2)</translation>
    </message>
    <message>
        <source>Pen %1 failed (%2); it goes no further and is ejected.</source>
        <translation>A pen %1 falhou (%2); não avança mais e é ejetada.</translation>
    </message>
    <message>
        <source>The USB pen %1 cannot be used: %2.</source>
        <translation>A pen USB %1 não pode ser usada: %2.</translation>
    </message>
    <message>
        <source>The USB pen %1 does not have enough disk space. It should have at least %2.</source>
        <translation>A pen USB %1 não tem capacidade suficiente. Deveria ter pelo menos %2.</translation>
    </message>
    <message>
        <source>The USB pen %1 does not have enough free space. It should have at least %2 available.</source>
        <translation>A pen USB %1 não tem espaço livre suficiente. Deveria ter pelo menos %2 disponíveis.</translation>
    </message>
    <message>
        <source>The USB pen %1 is in port %2, which is not one of the job&apos;s ports; it waits.</source>
        <extracomment>%1 is the pen&apos;s drive letter, %2 the name the operator gave the USB port (or its path).</extracomment>
        <translation>A pen USB %1 está na porta %2, que não é uma das portas do trabalho; fica à espera.</translation>
    </message>
    <message>
        <source>Each port runs on its own: a pen starts as soon as it is plugged into a free port.</source>
        <translation>Cada porta trabalha sozinha: uma pen começa assim que é ligada a uma porta livre.</translation>
    </message>
    <message>
        <source>The source (%1) is larger than the memory free for the file cache (%2): a pen that starts on its own reads the source from its disk again.</source>
        <translation>A origem (%1) é maior do que a memória livre para a cache de ficheiros (%2): uma pen que começa sozinha volta a ler a origem do seu disco.</translation>
    </message>
    <message>
        <source>The USB pen %1 waits: faster ports make the last copies sooner.</source>
        <translation>A pen USB %1 espera: as portas mais rápidas fazem as últimas cópias mais cedo.</translation>
    </message>
    <message>
        <source>The disk image %1 is written over each whole pen and read back from it.</source>
        <translation>A imagem de disco %1 é escrita sobre cada pen inteira e relida a partir dela.</translation>
    </message>
    <message>
        <source>The image must have the SHA-256 %1.</source>
        <translation>A imagem tem de ter o SHA-256 %1.</translation>
    </message>
    <message>
        <source>Measuring the image: %1 %</source>
        <translation>A medir a imagem: %1 %</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>não contém dados</translation>
    </message>
    <message>
        <source>the disk image %1 cannot be used: %2; no pen was touched</source>
        <translation>a imagem de disco %1 não pode ser usada: %2; nenhuma pen foi tocada</translation>
    </message>
    <message>
        <source>it is gone or cannot be read</source>
        <translation>já não existe ou não pode ser lida</translation>
    </message>
    <message>
        <source>The USB pen %1 is smaller than the image. It should have at least %2.</source>
        <translation>A pen USB %1 é mais pequena do que a imagem. Deveria ter pelo menos %2.</translation>
    </message>
    <message>
        <source>the disk image %1 has the SHA-256 %2, not the expected %3; no pen of it counts</source>
        <translation>a imagem de disco %1 tem o SHA-256 %2, não o esperado %3; nenhuma pen com ela conta</translation>
    </message>
</context>
<context>
    <name>NtfsSerial</name>
    <message>
        <source>the volume ends early</source>
        <translation>o volume termina antes do previsto</translation>
    </message>
    <message>
        <source>the volume holds no NTFS file system</source>
        <translation>o volume não contém um sistema de ficheiros NTFS</translation>
    </message>
</context>
<context>
    <name>OperationTable</name>
    <message>
        <source>formatting</source>
        <translation>formatação</translation>
    </message>
    <message>
        <source>Starting the formatting process for drive %1.</source>
        <translation>A começar a formatação da unidade %1.</translation>
    </message>
    <message>
        <source>Formatting process finished successfully for drive %1.</source>
        <translation>A formatação terminou com êxito na unidade %1.</translation>
    </message>
    <message>
        <source>Formatting process failed for drive %1</source>
        <translation>A formatação falhou na unidade %1</translation>
    </message>
    <message>
        <source>labelling</source>
        <translation>atribuição do nome</translation>
    </message>
    <message>
        <source>Setting the label (%2) of USB pen drive %1.</source>
        <translation>A atribuir o nome (%2) à pen USB %1.</translation>
    </message>
    <message>
        <source>Labelling process finished successfully for drive %1.</source>
        <translation>A atribuição do nome terminou com êxito na unidade %1.</translation>
    </message>
    <message>
        <source>Labelling process failed for drive %1</source>
        <translation>A atribuição do nome falhou na unidade %1</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>cópia</translation>
    </message>
    <message>
        <source>Starting the copying process for drive %1.</source>
        <translation>A começar a cópia na unidade %1.</translation>
    </message>
    <message>
        <source>Copy process finished successfully for drive %1.</source>
        <translation>A cópia terminou com êxito na unidade %1.</translation>
    </message>
    <message>
        <source>Copy process failed for drive %1</source>
        <translation>A cópia falhou na unidade %1</translation>
    </message>
    <message>
        <source>virus protection</source>
        <translation>proteção antivírus</translation>
    </message>
    <message>
        <source>Starting the virus protection process for drive %1.</source>
        <translation>A começar a proteção antivírus da unidade %1.</translation>
    </message>
    <message>
        <source>Virus protection process finished successfully for drive %1.</source>
        <translation>A proteção antivírus terminou com êxito na unidade %1.</translation>
    </message>
    <message>
        <source>Virus protection process failed for drive %1</source>
        <translation>A proteção antivírus falhou na unidade %1</translation>
    </message>
    <message>
        <source>integrity check</source>
        <translation>verificação de integridade</translation>
    </message>
    <message>
        <source>Starting the integrity check for drive %1.</source>
        <translation>A começar a verificação de integridade da unidade %1.</translation>
    </message>
    <message>
        <source>Integrity check finished successfully for drive %1.</source>
        <translation>A verificação de integridade terminou com êxito na unidade %1.</translation>
    </message>
    <message>
        <source>Integrity check failed for drive %1</source>
        <translation>A verificação de integridade falhou na unidade %1</translation>
    </message>
    <message>
        <source>eject</source>
        <translation>ejeção</translation>
    </message>
    <message>
        <source>Starting the eject process for drive %1.</source>
        <translation>A começar a ejeção da unidade %1.</translation>
    </message>
    <message>
        <source>Drive %1 is ejected.</source>
        <translation>A unidade %1 foi ejetada.</translation>
    </message>
    <message>
        <source>Drive %1 isn&apos;t ejected</source>
        <translation>A unidade %1 não foi ejetada</translation>
    </message>
</context>
<context>
    <name>PenCopier</name>
    <message>
        <source>Pens: %1</source>
        <translation>Pens: %1</translation>
    </message>
    <message>
        <source>No pens are available.</source>
        <translation>Não há pens disponíveis.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interromper</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Forçar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>A job is running: abort it and quit?</source>
        <translation>Há um trabalho em curso: interrompê-lo e sair?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the job?</source>
        <translation>Tem a certeza de que quer interromper o trabalho?</translation>
    </message>
    <message numerus="yes">
        <source>The USB pen(s) %1 will be left incomplete.</source>
        <translation>
            <numerusform>A pen USB %1 ficará incompleta.</numerusform>
            <numerusform>As pens USB %1 ficarão incompletas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only %Ln USB pen(s) plugged in.
Go on with them?</source>
        <translation>
            <numerusform>Só há %Ln pen USB ligada.
Continuar com ela?</numerusform>
            <numerusform>Só há %Ln pens USB ligadas.
Continuar com elas?</numerusform>
        </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>New job</source>
        <translation>Novo trabalho</translation>
    </message>
    <message>
        <source>Throw away the settings of this job and start a new one?</source>
        <translation>Descartar as definições deste trabalho e começar um novo?</translation>
    </message>
    <message>
        <source>The ports can be learned when no job is running.</source>
        <translation>As portas podem ser aprendidas quando nenhum trabalho está em curso.</translation>
    </message>
</context>
<context>
    <name>PenCopierClass</name>
    <message>
        <source>Start Vexo</source>
        <translation>Iniciar o Vexo</translation>
    </message>
    <message>
        <source>Click to start Vexo %1</source>
        <translation>Clique para iniciar o Vexo %1</translation>
    </message>
    <message>
        <source>Start Vexo %1</source>
        <translation>Iniciar o Vexo %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revisão</translation>
    </message>
    <message>
        <source>Vexo Copy</source>
        <translation>Cópia Vexo</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Relatório</translation>
    </message>
    <message>
        <source>See if everything went smoothly.</source>
        <translation>Veja se tudo correu bem.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origem</translation>
    </message>
    <message>
        <source>Space required for each USB pen.</source>
        <translation>Espaço necessário para cada pen USB.</translation>
    </message>
    <message>
        <source>Pens</source>
        <translation>Pens</translation>
    </message>
    <message>
        <source>USB Pen settings.</source>
        <translation>Definições das pens USB.</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Integridade</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatar</translation>
    </message>
    <message>
        <source>Click to format the USB pens using the FAT32 file system.</source>
        <translation>Clique para formatar as pens USB com o sistema de ficheiros FAT32.</translation>
    </message>
    <message>
        <source>Duplication</source>
        <translation>Duplicação</translation>
    </message>
    <message>
        <source>Settings for copying the USB pens.</source>
        <translation>Definições da cópia das pens USB.</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Passo seguinte</translation>
    </message>
    <message>
        <source>Click to go to review.</source>
        <translation>Clique para passar à revisão.</translation>
    </message>
    <message>
        <source>Review settings</source>
        <translation>Rever as definições</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Ficheiros de origem</translation>
    </message>
    <message>
        <source>Source path: %1</source>
        <translation>Pasta de origem: %1</translation>
    </message>
    <message>
        <source>Total size: %1</source>
        <translation>Tamanho total: %1</translation>
    </message>
    <message>
        <source>USB Pen Settings</source>
        <translation>Definições das pens USB</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Nome: %1</translation>
    </message>
    <message>
        <source>Integrity check: %1</source>
        <translation>Verificação de integridade: %1</translation>
    </message>
    <message>
        <source>Format: %1</source>
        <translation>Formatação: %1</translation>
    </message>
    <message>
        <source>Copies: %1</source>
        <translation>Cópias: %1</translation>
    </message>
    <message>
        <source>USB ports: %1</source>
        <translation>Portas USB: %1</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registo</translation>
    </message>
    <message>
        <source>Elapsed time: %1</source>
        <translation>Tempo decorrido: %1</translation>
    </message>
    <message>
        <source>Number of USB pens copied: %1 / %2</source>
        <translation>Pens USB copiadas: %1 / %2</translation>
    </message>
    <message>
        <source>Number of failed USB pens: %1</source>
        <translation>Pens USB com falhas: %1</translation>
    </message>
    <message>
        <source>Average time per USB pen: %1</source>
        <translation>Tempo médio por pen USB: %1</translation>
    </message>
    <message>
        <source>Total time: %1</source>
        <translation>Tempo total: %1</translation>
    </message>
    <message>
        <source>New job</source>
        <translation>Novo trabalho</translation>
    </message>
    <message>
        <source>Click to start a new Vexo job.</source>
        <translation>Clique para começar um novo trabalho do Vexo.</translation>
    </message>
    <message>
        <source>Start a new Vexo job</source>
        <translation>Começar um novo trabalho do Vexo</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Click to close Vexo.</source>
        <translation>Clique para fechar o Vexo.</translation>
    </message>
    <message>
        <source>Close Vexo</source>
        <translation>Fechar o Vexo</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Novo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Show &amp;first page</source>
        <translation>Mostrar a &amp;primeira página</translation>
    </message>
    <message>
        <source>Autorun lock: %1</source>
        <translation>Bloqueio do autorun: %1</translation>
    </message>
    <message>
        <source>USB pens left incomplete: %1</source>
        <translation>Pens USB incompletas: %1</translation>
    </message>
    <message>
        <source>Choose the folder to copy to the USB pens and how to copy it.</source>
        <translation>Escolha a pasta a copiar para as pens USB e como copiá-la.</translation>
    </message>
    <message>
        <source>Review all settings before copying to the USB pens.</source>
        <translation>Reveja todas as definições antes de copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Copying the files to the USB pens: you only plug and unplug the pens.</source>
        <translation>Cópia dos ficheiros para as pens USB: só tem de ligar e desligar as pens.</translation>
    </message>
    <message>
        <source>Vexo&apos;s steps, one page each.</source>
        <translation>Os passos do Vexo, uma página cada um.</translation>
    </message>
    <message>
        <source>The source folder with the files to copy to the USB pens.</source>
        <translation>A pasta de origem com os ficheiros a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Click to choose the source folder with the files to copy to the USB pens.</source>
        <translation>Clique para escolher a pasta de origem com os ficheiros a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Space required on each USB pen: %1</source>
        <translation>Espaço necessário em cada pen USB: %1</translation>
    </message>
    <message>
        <source>Click to check the files copied to the USB pens.</source>
        <translation>Clique para verificar os ficheiros copiados para as pens USB.</translation>
    </message>
    <message>
        <source>Click to check that each file copied is there with its size.</source>
        <translation>Clique para verificar que cada ficheiro copiado existe e tem o seu tamanho.</translation>
    </message>
    <message>
        <source>Click to compare the MD5 digest of each file copied with the source.</source>
        <translation>Clique para comparar o resumo MD5 de cada ficheiro copiado com o da origem.</translation>
    </message>
    <message>
        <source>Click to format the USB pens before copying.</source>
        <translation>Clique para formatar as pens USB antes de copiar.</translation>
    </message>
    <message>
        <source>Autorun Lock</source>
        <translation>Bloqueio do autorun</translation>
    </message>
    <message>
        <source>Locks autorun.inf on every pen so that a virus cannot rewrite it. Needs the pens formatted as NTFS.</source>
        <translation>Bloqueia o autorun.inf em cada pen para que nenhum vírus o possa reescrever. Exige as pens formatadas em NTFS.</translation>
    </message>
    <message>
        <source>Number of &amp;copies</source>
        <translation>Número de &amp;cópias</translation>
    </message>
    <message>
        <source>How many copies of this folder to make, from 1 to 99. You need this many USB pens.</source>
        <translation>Quantas cópias desta pasta fazer, de 1 a 99. Precisa de outras tantas pens USB.</translation>
    </message>
    <message>
        <source>USB &amp;ports</source>
        <translation>&amp;Portas USB</translation>
    </message>
    <message>
        <source>How many USB ports are used at the same time, from 1 to the number of copies.</source>
        <translation>Quantas portas USB se usam ao mesmo tempo, de 1 ao número de cópias.</translation>
    </message>
    <message>
        <source>Click to start copying the USB pens.</source>
        <translation>Clique para começar a copiar as pens USB.</translation>
    </message>
    <message>
        <source>Start copying the USB pens</source>
        <translation>Começar a copiar as pens USB</translation>
    </message>
    <message>
        <source>Log of the job.</source>
        <translation>Registo do trabalho.</translation>
    </message>
    <message>
        <source>Progress of the current set of pens.</source>
        <translation>Progresso do grupo de pens atual.</translation>
    </message>
    <message>
        <source>Overall %1/%2</source>
        <translation>Total %1/%2</translation>
    </message>
    <message>
        <source>Progress of the whole job.</source>
        <translation>Progresso de todo o trabalho.</translation>
    </message>
    <message>
        <source>Abort the job.</source>
        <translation>Interromper o trabalho.</translation>
    </message>
    <message>
        <source>Stop the job now</source>
        <translation>Parar o trabalho agora</translation>
    </message>
    <message>
        <source>Go on with the pens plugged in now.</source>
        <translation>Continuar com as pens ligadas agora.</translation>
    </message>
    <message>
        <source>Go on with fewer pens</source>
        <translation>Continuar com menos pens</translation>
    </message>
    <message>
        <source>Click to show the job&apos;s log.</source>
        <translation>Clique para ver o registo do trabalho.</translation>
    </message>
    <message>
        <source>The job&apos;s log.</source>
        <translation>O registo do trabalho.</translation>
    </message>
    <message>
        <source>Repeat job</source>
        <translation>Repetir o trabalho</translation>
    </message>
    <message>
        <source>Click to run this Vexo job again with the same settings.</source>
        <translation>Clique para repetir este trabalho do Vexo com as mesmas definições.</translation>
    </message>
    <message>
        <source>Run this Vexo job again</source>
        <translation>Repetir este trabalho do Vexo</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Ficheiro</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opções</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>&amp;About Vexo</source>
        <translation>&amp;Acerca do Vexo</translation>
    </message>
    <message>
        <source>Allow setting the &amp;USB ports</source>
        <translation>Permitir escolher as portas &amp;USB</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <comment>The marked letter is the button&apos;s key with Alt; no menu title may use it.</comment>
        <translation>I&amp;nterromper</translation>
    </message>
    <message>
        <source>Fo&amp;rce</source>
        <comment>The marked letter is the button&apos;s key with Alt; no menu title may use it.</comment>
        <translation>Fo&amp;rçar</translation>
    </message>
    <message>
        <source>&amp;Learn ports…</source>
        <translation>&amp;Aprender portas…</translation>
    </message>
    <message>
        <source>&amp;Each port on its own</source>
        <translation>Cada porta trabalha &amp;sozinha</translation>
    </message>
    <message>
        <source>A pen starts as soon as it is plugged into a free port, and its port takes the next pen when it is done: nobody waits for a whole set of pens.</source>
        <translation>Uma pen começa assim que é ligada a uma porta livre e, quando termina, a sua porta recebe a pen seguinte: ninguém espera por um conjunto completo de pens.</translation>
    </message>
    <message>
        <source>A &amp;folder</source>
        <translation>Uma &amp;pasta</translation>
    </message>
    <message>
        <source>Copy the files of a folder onto each pen&apos;s file system.</source>
        <translation>Copiar os ficheiros de uma pasta para o sistema de ficheiros de cada pen.</translation>
    </message>
    <message>
        <source>A disk &amp;image</source>
        <translation>Uma &amp;imagem de disco</translation>
    </message>
    <message>
        <source>Write a disk image (.img, .iso, or packed as .gz, .xz, .zst, .bz2 or .zip) over each pen&apos;s whole medium, for bootable pens.</source>
        <translation>Escrever uma imagem de disco (.img, .iso, ou comprimida como .gz, .xz, .zst, .bz2 ou .zip) sobre todo o suporte de cada pen, para pens de arranque.</translation>
    </message>
</context>
<context>
    <name>PenLock</name>
    <message>
        <source>cannot open the pen lock %1: %2</source>
        <translation>não é possível abrir o bloqueio das pens %1: %2</translation>
    </message>
    <message>
        <source>another Vexo is running a job on these pens (lock %1)</source>
        <translation>outro Vexo está a fazer um trabalho nestas pens (bloqueio %1)</translation>
    </message>
    <message>
        <source>another Vexo (process %1) is running a job on these pens (lock %2)</source>
        <translation>outro Vexo (processo %1) está a fazer um trabalho nestas pens (bloqueio %2)</translation>
    </message>
    <message>
        <source>cannot lock the pens through %1: %2</source>
        <translation>não é possível bloquear as pens através de %1: %2</translation>
    </message>
    <message>
        <source>cannot write the pen lock %1: %2</source>
        <translation>não é possível escrever o bloqueio das pens %1: %2</translation>
    </message>
</context>
<context>
    <name>PenModel</name>
    <message>
        <source>Free USB port</source>
        <extracomment>Spoken name of a grey lamp, a port with no pen.</extracomment>
        <translation>Porta USB livre</translation>
    </message>
    <message>
        <source>plugged in</source>
        <extracomment>What a red lamp says: a pen plugged in, in no set.</extracomment>
        <translation>ligada</translation>
    </message>
    <message>
        <source>done — remove</source>
        <extracomment>What a green lamp says: the pen is copied, checked and ejected.</extracomment>
        <translation>concluída — retire-a</translation>
    </message>
    <message>
        <source>used — remove</source>
        <extracomment>What a grey lamp with a letter says: a pen left by an aborted job.</extracomment>
        <translation>usada — retire-a</translation>
    </message>
    <message>
        <source>failed</source>
        <extracomment>What a crossed-out lamp says; %1 is why the pen failed.</extracomment>
        <translation>falhou</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>falhou: %1</translation>
    </message>
    <message>
        <source>free</source>
        <extracomment>What a grey lamp says: a port with no pen.</extracomment>
        <translation>livre</translation>
    </message>
    <message>
        <source>formatting</source>
        <translation>a formatar</translation>
    </message>
    <message>
        <source>labelling</source>
        <translation>a etiquetar</translation>
    </message>
    <message>
        <source>copying</source>
        <extracomment>%1 is how much of the copy is written, in per cent.</extracomment>
        <translation>a copiar</translation>
    </message>
    <message>
        <source>copying %1 %</source>
        <translation>a copiar %1 %</translation>
    </message>
    <message>
        <source>protecting</source>
        <translation>a proteger</translation>
    </message>
    <message>
        <source>checking</source>
        <extracomment>%1 is how much of the copy is checked, in per cent.</extracomment>
        <translation>a verificar</translation>
    </message>
    <message>
        <source>checking %1 %</source>
        <translation>a verificar %1 %</translation>
    </message>
    <message>
        <source>ejecting</source>
        <translation>a ejetar</translation>
    </message>
    <message>
        <source>being copied</source>
        <extracomment>What a yellow lamp says: the pen is in the set being processed.</extracomment>
        <translation>a ser copiada</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <extracomment>The words under a lamp: %1 is the pen&apos;s drive letter, %2 what it is doing.</extracomment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>USB pen %1: %2</source>
        <extracomment>Spoken name and tool tip of a lamp: %1 is the pen&apos;s drive letter, %2 what it is doing.</extracomment>
        <translation>Pen USB %1: %2</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <comment>free port</comment>
        <extracomment>The words under a grey lamp of a named port: %1 is the port&apos;s name, %2 says it is free.</extracomment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1 · %2 · %3</source>
        <extracomment>The words under a lamp of a named port: %1 is the port&apos;s name, %2 the pen&apos;s drive letter, %3 what it is doing.</extracomment>
        <translation>%1 · %2 · %3</translation>
    </message>
    <message>
        <source>Free USB port %1</source>
        <extracomment>Spoken name of a grey lamp of a named port; %1 is the port&apos;s name.</extracomment>
        <translation>Porta USB livre %1</translation>
    </message>
    <message>
        <source>USB pen %2 in port %1: %3</source>
        <extracomment>Spoken name and tool tip of a lamp of a named port: %1 is the port&apos;s name, %2 the pen&apos;s drive letter, %3 what it is doing.</extracomment>
        <translation>Pen USB %2 na porta %1: %3</translation>
    </message>
</context>
<context>
    <name>PenPath</name>
    <message>
        <source>the path %1 holds an empty name</source>
        <translation>o caminho %1 contém um nome vazio</translation>
    </message>
    <message>
        <source>the path %1 holds the name &quot;%2&quot;, which would leave its folder</source>
        <translation>o caminho %1 contém o nome «%2», que sairia da sua pasta</translation>
    </message>
    <message>
        <source>the pen is not present</source>
        <translation>a pen não está ligada</translation>
    </message>
    <message>
        <source>the path %1 leads outside the pen</source>
        <translation>o caminho %1 sai da pen</translation>
    </message>
</context>
<context>
    <name>PenReport</name>
    <message>
        <source>Pen</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Device or folder</source>
        <translation>Dispositivo ou pasta</translation>
    </message>
    <message>
        <source>Size (bytes)</source>
        <translation>Tamanho (bytes)</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Verificação</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>copiada</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>falhou</translation>
    </message>
    <message>
        <source>incomplete</source>
        <translation>incompleta</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>correta</translation>
    </message>
    <message>
        <source>not asked</source>
        <translation>não pedida</translation>
    </message>
    <message>
        <source>turned away</source>
        <translation>recusada</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
</context>
<context>
    <name>Platform::DriveBackend</name>
    <message>
        <source>the pen is not present</source>
        <translation>a pen não está ligada</translation>
    </message>
    <message>
        <source>these pens are plugged by hand</source>
        <translation>estas pens ligam-se à mão</translation>
    </message>
    <message>
        <source>the pen was removed</source>
        <translation>a pen foi retirada</translation>
    </message>
    <message>
        <source>another pen took its place</source>
        <translation>outra pen ocupou o seu lugar</translation>
    </message>
    <message>
        <source>the pen&apos;s folder is now a link</source>
        <translation>a pasta da pen é agora uma ligação simbólica</translation>
    </message>
    <message>
        <source>these pens cannot be written whole</source>
        <translation>estas pens não podem ser escritas por inteiro</translation>
    </message>
</context>
<context>
    <name>Platform::LinuxDrives</name>
    <message>
        <source>real pens: no system bus (%1)</source>
        <translation>pens reais: não há bus do sistema (%1)</translation>
    </message>
    <message>
        <source>real pens: the UDisks2 service does not answer on the system bus (%1)</source>
        <translation>pens reais: o serviço UDisks2 não responde no bus do sistema (%1)</translation>
    </message>
    <message>
        <source>the pen is not present</source>
        <translation>a pen não está ligada</translation>
    </message>
    <message>
        <source>it has no file system that Linux can mount; format it first</source>
        <translation>não tem nenhum sistema de ficheiros que o Linux consiga montar; formate-a primeiro</translation>
    </message>
    <message>
        <source>cannot mount: %1</source>
        <translation>não é possível montar: %1</translation>
    </message>
    <message>
        <source>pen %1 (%2) was removed</source>
        <translation>a pen %1 (%2) foi retirada</translation>
    </message>
    <message>
        <source>pen %1: cannot unmount %2: %3</source>
        <translation>pen %1: não é possível desmontar %2: %3</translation>
    </message>
    <message>
        <source>pen %1 is not present</source>
        <translation>a pen %1 não está ligada</translation>
    </message>
    <message>
        <source>pen %1: %2</source>
        <translation>pen %1: %2</translation>
    </message>
    <message>
        <source>pen %1 (%2): format as %3 failed: %4</source>
        <translation>pen %1 (%2): a formatação em %3 falhou: %4</translation>
    </message>
    <message>
        <source>pen %1 (%2): the label cannot be set: %3</source>
        <translation>pen %1 (%2): não é possível atribuir o nome: %3</translation>
    </message>
    <message>
        <source>pen %1: flushing %2 failed: %3</source>
        <translation>pen %1: a sincronização de %2 falhou: %3</translation>
    </message>
    <message>
        <source>pen %1 (%2): unmounted but not ejected: %3</source>
        <translation>pen %1 (%2): desmontada mas não ejetada: %3</translation>
    </message>
    <message>
        <source>pen %1: &quot;%2&quot; is not a file on it</source>
        <translation>pen %1: «%2» não é um ficheiro desta pen</translation>
    </message>
    <message>
        <source>pen %1 (%2): &quot;%3&quot; cannot be locked: only NTFS keeps a lock, and this pen is %4</source>
        <translation>pen %1 (%2): não é possível bloquear «%3»: só o NTFS mantém um bloqueio, e o sistema de ficheiros desta pen é: %4</translation>
    </message>
    <message>
        <source>without a file system</source>
        <translation>nenhum</translation>
    </message>
    <message>
        <source>pen %1 (%2): %3</source>
        <translation>pen %1 (%2): %3</translation>
    </message>
    <message>
        <source>pen %1 (%2): the device cannot be opened: %3</source>
        <translation>pen %1 (%2): não é possível abrir o dispositivo: %3</translation>
    </message>
    <message>
        <source>no descriptor came back</source>
        <translation>não foi devolvido nenhum descritor</translation>
    </message>
    <message>
        <source>pen %1 (%2): the new volume cannot get a serial number of its own: %3</source>
        <translation>pen %1 (%2): o novo volume não pode receber um número de série próprio: %3</translation>
    </message>
    <message>
        <source>Real USB pens</source>
        <translation>Pens USB reais</translation>
    </message>
    <message>
        <source>, USB disks</source>
        <translation>, discos USB</translation>
    </message>
    <message>
        <source>, loop devices</source>
        <translation>, dispositivos loop</translation>
    </message>
    <message>
        <source>the UDisks2 service does not answer: %1</source>
        <translation>o serviço UDisks2 não responde: %1</translation>
    </message>
    <message>
        <source>pen %1 (%2): its new partition table cannot be read: %3</source>
        <translation>pen %1 (%2): não é possível ler a sua nova tabela de partições: %3</translation>
    </message>
    <message>
        <source>pen %1 (%2): the system did not show its new partitions within %3 seconds</source>
        <translation>pen %1 (%2): o sistema não mostrou as suas novas partições em %3 segundos</translation>
    </message>
</context>
<context>
    <name>Platform::VirtualDrives</name>
    <message>
        <source>virtual pens folder &quot;%1&quot; does not exist</source>
        <translation>a pasta de pens virtuais «%1» não existe</translation>
    </message>
    <message>
        <source>virtual pens folder &quot;%1&quot; cannot be read and written</source>
        <translation>não é possível ler nem escrever na pasta de pens virtuais «%1»</translation>
    </message>
    <message>
        <source>virtual pens folder &quot;%1&quot;: cannot make its metadata folder &quot;%2&quot;</source>
        <translation>pasta de pens virtuais «%1»: não é possível criar a sua pasta de metadados «%2»</translation>
    </message>
    <message>
        <source>pen %1: cannot write &quot;%2&quot;</source>
        <translation>pen %1: não é possível escrever «%2»</translation>
    </message>
    <message>
        <source>pen %1 is not present</source>
        <translation>a pen %1 não está ligada</translation>
    </message>
    <message>
        <source>pen %1: cannot remove &quot;%2&quot;</source>
        <translation>pen %1: não é possível apagar «%2»</translation>
    </message>
    <message>
        <source>pen %1: cannot make &quot;%2&quot;</source>
        <translation>pen %1: não é possível criar «%2»</translation>
    </message>
    <message>
        <source>pen %1: cannot move it to &quot;%2&quot;: %3</source>
        <translation>pen %1: não é possível movê-la para «%2»: %3</translation>
    </message>
    <message>
        <source>pen %1: &quot;%2&quot; is not a file on it</source>
        <translation>pen %1: «%2» não é um ficheiro desta pen</translation>
    </message>
    <message>
        <source>pen %1: cannot make &quot;%2&quot; read-only</source>
        <translation>pen %1: não é possível tornar «%2» só de leitura</translation>
    </message>
    <message>
        <source>cannot plug pen %1 in &quot;%2&quot;</source>
        <translation>não é possível ligar a pen %1 em «%2»</translation>
    </message>
    <message>
        <source>its folder %1 is a link; a virtual pen is a folder of its own</source>
        <translation>a sua pasta %1 é uma ligação simbólica; uma pen virtual é uma pasta própria</translation>
    </message>
    <message>
        <source>not hot-pluggable (its settings say so)</source>
        <translation>não é removível a quente (assim o diz a sua configuração)</translation>
    </message>
    <message>
        <source>no folder %1</source>
        <translation>não há pasta %1</translation>
    </message>
    <message>
        <source>no such pen</source>
        <translation>essa pen não existe</translation>
    </message>
    <message>
        <source>pen %1: %2</source>
        <translation>pen %1: %2</translation>
    </message>
    <message>
        <source>virtual pens in %1</source>
        <translation>pens virtuais em %1</translation>
    </message>
    <message>
        <source>pen %1: cannot make its medium &quot;%2&quot;: %3</source>
        <translation>pen %1: não é possível criar o seu suporte &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>pen %1: its medium &quot;%2&quot; is a link</source>
        <translation>pen %1: o seu suporte &quot;%2&quot; é uma ligação</translation>
    </message>
    <message>
        <source>pen %1: cannot open its medium &quot;%2&quot;: %3</source>
        <translation>pen %1: não é possível abrir o seu suporte &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>pen %1: its medium &quot;%2&quot; is not a file</source>
        <translation>pen %1: o seu suporte &quot;%2&quot; não é um ficheiro</translation>
    </message>
    <message>
        <source>pen %1: cannot size its medium &quot;%2&quot;: %3</source>
        <translation>pen %1: não é possível ajustar o tamanho do seu suporte &quot;%2&quot;: %3</translation>
    </message>
</context>
<context>
    <name>ProcessReport</name>
    <message>
        <source>Unavailable</source>
        <translation>Indisponível</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponível</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Em curso</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falhou</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>ReviewTexts</name>
    <message>
        <source>Undefined</source>
        <translation>Não definido</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>WARNING: Format ERASES the USB pens. Everything on every pen of this job is deleted for good before the copy. Plug in only pens whose files may be lost.</source>
        <translation>ATENÇÃO: a formatação APAGA as pens USB. Tudo o que está em cada pen deste trabalho é apagado para sempre antes da cópia. Ligue apenas pens cujos ficheiros possam ser perdidos.</translation>
    </message>
    <message>
        <source>%1, each on its own</source>
        <translation>%1, cada uma sozinha</translation>
    </message>
    <message>
        <source>measured when the job starts</source>
        <translation>medido quando o trabalho começa</translation>
    </message>
    <message>
        <source>the image&apos;s own</source>
        <translation>o da imagem</translation>
    </message>
    <message>
        <source>each pen read back and compared</source>
        <translation>cada pen é relida e comparada</translation>
    </message>
    <message>
        <source>each pen read back and compared; the image must have the SHA-256 %1</source>
        <translation>cada pen é relida e comparada; a imagem tem de ter o SHA-256 %1</translation>
    </message>
    <message>
        <source>No: the image is written over the whole pen</source>
        <translation>Não: a imagem é escrita sobre toda a pen</translation>
    </message>
    <message>
        <source>WARNING: The image is written over the whole USB pen. Everything on every pen of this job is deleted for good. Plug in only pens whose files may be lost.</source>
        <translation>AVISO: A imagem é escrita sobre toda a pen USB. Tudo o que houver em cada pen deste trabalho é apagado para sempre. Ligue apenas pens cujos ficheiros se possam perder.</translation>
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
<context>
    <name>SourcePage</name>
    <message>
        <source>[ Type the path to the source folder ]</source>
        <translation>[ Escreva o caminho da pasta de origem ]</translation>
    </message>
    <message>
        <source>[ Type the pen label ]</source>
        <translation>[ Nome da pen ]</translation>
    </message>
    <message>
        <source>Type the path to the source folder with the files to copy to the USB pens.</source>
        <translation>Escreva o caminho da pasta de origem com os ficheiros a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Calculating size… %1</source>
        <extracomment>Wait message to calculate source size</extracomment>
        <translation>A calcular o tamanho… %1</translation>
    </message>
    <message>
        <source>Change pen label</source>
        <translation>Alterar o nome da pen</translation>
    </message>
    <message>
        <source>The source folder has an autorun.inf file that sets the USB pen label to:
%1

Do you want to replace it with the label:
%2</source>
        <translation>A pasta de origem tem um ficheiro autorun.inf que dá às pens USB o nome:
%1

Quer substituí-lo pelo nome:
%2</translation>
    </message>
    <message>
        <source>Choose the source folder</source>
        <translation>Escolher a pasta de origem</translation>
    </message>
    <message>
        <source>The files take %1. On a pen each file takes whole clusters of its file system, here counted at %2 each, so a pen needs more than the files&apos; size. Each pen is checked for its own clusters when the job takes it.</source>
        <extracomment>Tool tip of the space needed on each pen: %1 the files&apos; own size, %2 the size of a cluster.</extracomment>
        <translation>Os ficheiros ocupam %1. Numa pen cada ficheiro ocupa clusters inteiros do seu sistema de ficheiros, aqui contados a %2 cada, pelo que uma pen precisa de mais do que o tamanho dos ficheiros. Cada pen é verificada com os seus próprios clusters quando o trabalho a usa.</translation>
    </message>
    <message>
        <source>[ Type the path to the disk image ]</source>
        <translation>[ Escreva o caminho da imagem de disco ]</translation>
    </message>
    <message>
        <source>Type the path to the disk image to write over each USB pen.</source>
        <translation>Escreva o caminho da imagem de disco a escrever sobre cada pen USB.</translation>
    </message>
    <message>
        <source>Size of the image: %1</source>
        <extracomment>%1 the size of the disk image once unpacked.</extracomment>
        <translation>Tamanho da imagem: %1</translation>
    </message>
    <message>
        <source>Size of the image: measured when the job starts</source>
        <translation>Tamanho da imagem: medido quando o trabalho começa</translation>
    </message>
    <message>
        <source>[ SHA-256 the image must have (optional) ]</source>
        <translation>[ SHA-256 que a imagem tem de ter (opcional) ]</translation>
    </message>
    <message>
        <source>The image&apos;s SHA-256, 64 hexadecimal digits, as its maker publishes it; without one, a .sha256 file beside the image is used when there is one.</source>
        <translation>O SHA-256 da imagem, 64 dígitos hexadecimais, tal como o seu autor o publica; sem ele, é usado um ficheiro .sha256 junto à imagem quando existe.</translation>
    </message>
    <message>
        <source>A disk image brings its own file systems and label: it is written over each whole pen and each pen is read back and compared with it. The pens&apos; settings do not apply.</source>
        <translation>Uma imagem de disco traz os seus próprios sistemas de ficheiros e rótulo: é escrita sobre cada pen inteira e cada pen é relida e comparada com ela. As definições das pens não se aplicam.</translation>
    </message>
    <message>
        <source>Disk image</source>
        <translation>Imagem de disco</translation>
    </message>
    <message>
        <source>Source folder</source>
        <translation>Pasta de origem</translation>
    </message>
    <message>
        <source>Choose the disk image</source>
        <translation>Escolher a imagem de disco</translation>
    </message>
    <message>
        <source>SHA-256 of the image</source>
        <translation>SHA-256 da imagem</translation>
    </message>
    <message>
        <source>Disk images (*.img *.iso *.raw *.bin *.gz *.xz *.zst *.bz2 *.zip);;All files (*)</source>
        <translation>Imagens de disco (*.img *.iso *.raw *.bin *.gz *.xz *.zst *.bz2 *.zip);;Todos os ficheiros (*)</translation>
    </message>
</context>
<context>
    <name>SourceReader</name>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>não pode ser aberto: %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>já não é um ficheiro normal</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>não pode ser lido: %1</translation>
    </message>
    <message>
        <source>it changed after the set listed it</source>
        <translation>mudou depois de o grupo o ter listado</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>mudou enquanto era lido</translation>
    </message>
</context>
<context>
    <name>SourceRules</name>
    <message>
        <source>Type or choose the folder to copy.</source>
        <translation>Escreva ou escolha a pasta a copiar.</translation>
    </message>
    <message>
        <source>Give the whole path of the folder, from the root.</source>
        <translation>Indique o caminho completo da pasta, desde a raiz.</translation>
    </message>
    <message>
        <source>This folder does not exist.</source>
        <translation>Esta pasta não existe.</translation>
    </message>
    <message>
        <source>This is a file; choose a folder.</source>
        <translation>Isto é um ficheiro; escolha uma pasta.</translation>
    </message>
    <message>
        <source>This folder cannot be read.</source>
        <translation>Não é possível ler esta pasta.</translation>
    </message>
    <message>
        <source>This folder holds nothing to copy.</source>
        <translation>Esta pasta não contém nada para copiar.</translation>
    </message>
    <message>
        <source>Type or choose the disk image to write.</source>
        <translation>Escreva ou escolha a imagem de disco a escrever.</translation>
    </message>
    <message>
        <source>Give the whole path of the disk image, from the root.</source>
        <translation>Indique o caminho completo da imagem de disco, a partir da raiz.</translation>
    </message>
    <message>
        <source>This file does not exist.</source>
        <translation>Este ficheiro não existe.</translation>
    </message>
    <message>
        <source>This is a folder; choose a disk image.</source>
        <translation>Isto é uma pasta; escolha uma imagem de disco.</translation>
    </message>
    <message>
        <source>This file cannot be read.</source>
        <translation>Este ficheiro não pode ser lido.</translation>
    </message>
    <message>
        <source>This is no disk image that can be written: %1</source>
        <translation>Isto não é uma imagem de disco que possa ser escrita: %1</translation>
    </message>
    <message>
        <source>A SHA-256 is 64 hexadecimal digits.</source>
        <translation>Um SHA-256 tem 64 dígitos hexadecimais.</translation>
    </message>
</context>
<context>
    <name>SystemTray</name>
    <message>
        <source>

Click on the message to stop appearing.</source>
        <translation>

Clique na mensagem para que deixe de aparecer.</translation>
    </message>
</context>
<context>
    <name>TargetWriter</name>
    <message>
        <source>the file has no name</source>
        <translation>o ficheiro não tem nome</translation>
    </message>
    <message>
        <source>the pen did not take the data: %1</source>
        <translation>a pen não aceitou os dados: %1</translation>
    </message>
    <message>
        <source>the pen is full</source>
        <translation>a pen está cheia</translation>
    </message>
    <message>
        <source>the pen is read-only</source>
        <translation>a pen é só de leitura</translation>
    </message>
    <message>
        <source>the pen refuses the write (%1)</source>
        <translation>a pen recusa a escrita (%1)</translation>
    </message>
    <message>
        <source>the name is too long for the pen&apos;s file system</source>
        <translation>o nome é demasiado longo para o sistema de ficheiros da pen</translation>
    </message>
    <message>
        <source>the pen&apos;s file system cannot hold this name</source>
        <translation>o sistema de ficheiros da pen não admite este nome</translation>
    </message>
    <message>
        <source>a file or link on the pen stands where a folder must be</source>
        <translation>há um ficheiro ou ligação na pen onde deve estar uma pasta</translation>
    </message>
    <message>
        <source>the pen is gone</source>
        <translation>a pen desapareceu</translation>
    </message>
    <message>
        <source>the pen is gone or failing (%1)</source>
        <translation>a pen desapareceu ou está a falhar (%1)</translation>
    </message>
    <message>
        <source>its medium cannot be written: %1</source>
        <translation>o seu suporte não pode ser escrito: %1</translation>
    </message>
    <message>
        <source>the set wrote an image to a pen taken for files</source>
        <translation>o conjunto escreveu uma imagem numa pen tomada para ficheiros</translation>
    </message>
</context>
<context>
    <name>VolumeLabel</name>
    <message>
        <source>The label cannot hold control characters.</source>
        <translation>O nome não pode conter caracteres de controlo.</translation>
    </message>
    <message>
        <source>The label cannot hold the character &quot;%1&quot;.</source>
        <translation>O nome não pode conter o carácter «%1».</translation>
    </message>
    <message>
        <source>A FAT32 label cannot hold the character &quot;%1&quot;.</source>
        <translation>Um nome FAT32 não pode conter o carácter «%1».</translation>
    </message>
    <message numerus="yes">
        <source>A FAT32 label holds at most %1 characters; this one has %n.</source>
        <translation>
            <numerusform>Uma etiqueta FAT32 aceita no máximo %1 caracteres; esta tem %n.</numerusform>
            <numerusform>Uma etiqueta FAT32 aceita no máximo %1 caracteres; esta tem %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>An NTFS label holds at most %1 characters; this one has %n.</source>
        <translation>
            <numerusform>Uma etiqueta NTFS aceita no máximo %1 caracteres; esta tem %n.</numerusform>
            <numerusform>Uma etiqueta NTFS aceita no máximo %1 caracteres; esta tem %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WindowAccess</name>
    <message>
        <source>Pen label</source>
        <translation>Nome da pen</translation>
    </message>
    <message>
        <source>Progress of the current set</source>
        <translation>Progresso do grupo atual</translation>
    </message>
    <message>
        <source>Progress of the whole job</source>
        <translation>Progresso de todo o trabalho</translation>
    </message>
</context>
</TS>
