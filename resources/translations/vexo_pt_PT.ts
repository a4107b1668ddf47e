<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>PenCopier</name>
    <message>
        <source>[ Type the path to the source folder ]</source>
        <translation>[ Escreva o caminho da pasta de origem ]</translation>
    </message>
    <message>
        <source>[ Type the pen label ]</source>
        <translation>[ Nome da pen ]</translation>
    </message>
    <message>
        <source>Type the path to the source folder with the files to be copied to the USB pens.</source>
        <translation>Escreva o caminho da pasta de origem com os ficheiros a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>NTFS</source>
        <translation>NTFS</translation>
    </message>
    <message>
        <source>NTFS ( Vista/7 required)</source>
        <translation>NTFS (requer Vista/7)</translation>
    </message>
    <message>
        <source>Click to show the full Vexo copy process report.</source>
        <translation>Clique para ver o relatório completo do processo de cópia do Vexo.</translation>
    </message>
    <message>
        <source>Click to hide the full Vexo copy process report.</source>
        <translation>Clique para ocultar o relatório completo do processo de cópia do Vexo.</translation>
    </message>
    <message>
        <source>Calculating size... %1</source>
        <extracomment>Wait message to calculate source size</extracomment>
        <translation>A calcular o tamanho... %1</translation>
    </message>
    <message>
        <source>The source path selected already has a autorun.inf file that sets the USB pen label to:
</source>
        <translation>A pasta de origem selecionada já tem um ficheiro autorun.inf que dá às pens USB o nome:
</translation>
    </message>
    <message>
        <source>

 Do you want to replace it by the label:
</source>
        <translation>

Quer substituí-lo pelo nome:
</translation>
    </message>
    <message>
        <source>Change pen label</source>
        <translation>Alterar o nome da pen</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Não definido</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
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
        <source>Select the files you want to copy to the USB pens and how do you want to copy them.</source>
        <translation>Escolha os ficheiros que quer copiar para as pens USB e como os quer copiar.</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revisão</translation>
    </message>
    <message>
        <source>Review all settings before start copying to the USB pens.</source>
        <translation>Reveja todas as definições antes de começar a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Vexo Copy</source>
        <translation>Cópia Vexo</translation>
    </message>
    <message>
        <source>Process of copying the files to the USB pens. You just need to plug and unplug the USB pens.</source>
        <translation>Processo de cópia dos ficheiros para as pens USB. Só tem de ligar e desligar as pens.</translation>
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
        <source>Select the source folder.</source>
        <translation>Selecione a pasta de origem.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origem</translation>
    </message>
    <message>
        <source>Select the source folder with the files to be copied to the USB pens.</source>
        <translation>Selecione a pasta de origem com os ficheiros a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Click to open dialog to choose the source folder with the files to be copied to the USB pens.</source>
        <translation>Clique para abrir uma janela e escolher a pasta de origem com os ficheiros a copiar para as pens USB.</translation>
    </message>
    <message>
        <source>Space required in each USB pen : %1</source>
        <translation>Espaço necessário em cada pen USB: %1</translation>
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
        <translation>Verificação de integridade</translation>
    </message>
    <message>
        <source>Click to enable integrity check on the files copied to the USB pens.</source>
        <translation>Clique para verificar a integridade dos ficheiros copiados para as pens USB.</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Click to enable quick integrity check for each file copied.</source>
        <translation>Clique para ativar a verificação rápida de cada ficheiro copiado.</translation>
    </message>
    <message>
        <source>Click to enable Cyclic Redundancy Check for each file copied.</source>
        <translation>Clique para comparar a soma MD5 de cada ficheiro copiado.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatar</translation>
    </message>
    <message>
        <source>Click to enable the format of the USB pens.</source>
        <translation>Clique para formatar as pens USB.</translation>
    </message>
    <message>
        <source>Click to format the USB pens using the FAT32 file system.</source>
        <translation>Clique para formatar as pens USB com o sistema de ficheiros FAT32.</translation>
    </message>
    <message>
        <source>Virus Protection</source>
        <translation>Proteção antivírus</translation>
    </message>
    <message>
        <source>This method is 99% eficiente agains pen virus but required Format NTFS on all pens.</source>
        <translation>Este método é 99% eficaz contra vírus de pens, mas exige formatar todas as pens em NTFS.</translation>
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
        <source>Number of copies</source>
        <translation>Número de cópias</translation>
    </message>
    <message>
        <source>Enter how many copies of this folder you want to make. You will need this amount of USB pens.</source>
        <translation>Indique quantas cópias desta pasta quer fazer. Vai precisar desse número de pens USB.</translation>
    </message>
    <message>
        <source>USB Ports</source>
        <translation>Portas USB</translation>
    </message>
    <message>
        <source>Enter how many USB ports will be used simultaneously for the copy process.</source>
        <translation>Indique quantas portas USB serão usadas ao mesmo tempo durante a cópia.</translation>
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
        <source>Click to start the process of copying the USB pens.</source>
        <translation>Clique para começar a copiar as pens USB.</translation>
    </message>
    <message>
        <source>Start to copy USB pens</source>
        <translation>Começar a copiar as pens USB</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registo</translation>
    </message>
    <message>
        <source>Log of copy process.</source>
        <translation>Registo do processo de cópia.</translation>
    </message>
    <message>
        <source>Elapsed time: %1</source>
        <translation>Tempo decorrido: %1</translation>
    </message>
    <message>
        <source>%1 pen%2</source>
        <translation>%1 pen%2</translation>
    </message>
    <message>
        <source>Current pen step.</source>
        <translation>Passo atual das pens.</translation>
    </message>
    <message>
        <source>Overall %1/%2 </source>
        <translation>Total %1/%2 </translation>
    </message>
    <message>
        <source>Total progress of job.</source>
        <translation>Progresso total do trabalho.</translation>
    </message>
    <message>
        <source>Cancel copy</source>
        <translation>Cancelar a cópia</translation>
    </message>
    <message>
        <source>Abort process.</source>
        <translation>Interromper o processo.</translation>
    </message>
    <message>
        <source>Abort process</source>
        <translation>Interromper o processo</translation>
    </message>
    <message>
        <source>Force Copy</source>
        <translation>Forçar a cópia</translation>
    </message>
    <message>
        <source>Force to continue job.</source>
        <translation>Forçar a continuação do trabalho.</translation>
    </message>
    <message>
        <source>Force to continue job</source>
        <translation>Forçar a continuação do trabalho</translation>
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
        <source>Click to show the full Vexo copy process report.</source>
        <translation>Clique para ver o relatório completo do processo de cópia do Vexo.</translation>
    </message>
    <message>
        <source>Vexo copy process report.</source>
        <translation>Relatório do processo de cópia do Vexo.</translation>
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
        <source>Restart process</source>
        <translation>Repetir o processo</translation>
    </message>
    <message>
        <source>Click to repeat the current Vexo job.</source>
        <translation>Clique para repetir o trabalho atual do Vexo.</translation>
    </message>
    <message>
        <source>Repeat this Vexo job</source>
        <translation>Repetir este trabalho do Vexo</translation>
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
        <source>File</source>
        <translation>Ficheiro</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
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
        <source>Enable setting &amp;USB ports</source>
        <translation>Permitir escolher as portas &amp;USB</translation>
    </message>
</context>
<context>
    <name>PenModel</name>
    <message>
        <source>USB pen %1: plugged in</source>
        <extracomment>Spoken name of a red lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pen USB %1: ligada</translation>
    </message>
    <message>
        <source>USB pen %1: being copied</source>
        <extracomment>Spoken name of a yellow lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pen USB %1: a ser copiada</translation>
    </message>
    <message>
        <source>USB pen %1: ready</source>
        <extracomment>Spoken name of a green lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pen USB %1: pronta</translation>
    </message>
    <message>
        <source>Free USB port</source>
        <extracomment>Spoken name of a grey lamp, a port with no pen.</extracomment>
        <translation>Porta USB livre</translation>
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
</TS>
