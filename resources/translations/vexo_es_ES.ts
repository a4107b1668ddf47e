<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>PenCopier</name>
    <message>
        <source>[ Type the path to the source folder ]</source>
        <translation>[ Escriba la ruta de la carpeta de origen ]</translation>
    </message>
    <message>
        <source>[ Type the pen label ]</source>
        <translation>[ Etiqueta del pendrive ]</translation>
    </message>
    <message>
        <source>Type the path to the source folder with the files to be copied to the USB pens.</source>
        <translation>Escriba la ruta de la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>NTFS</source>
        <translation>NTFS</translation>
    </message>
    <message>
        <source>NTFS ( Vista/7 required)</source>
        <translation>NTFS (requiere Vista/7)</translation>
    </message>
    <message>
        <source>Click to show the full Vexo copy process report.</source>
        <translation>Haga clic para ver el informe completo del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>Click to hide the full Vexo copy process report.</source>
        <translation>Haga clic para ocultar el informe completo del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>Calculating size... %1</source>
        <extracomment>Wait message to calculate source size</extracomment>
        <translation>Calculando el tamaño... %1</translation>
    </message>
    <message>
        <source>The source path selected already has a autorun.inf file that sets the USB pen label to:
</source>
        <translation>La carpeta de origen seleccionada ya tiene un archivo autorun.inf que asigna a los pendrives USB la etiqueta:
</translation>
    </message>
    <message>
        <source>

 Do you want to replace it by the label:
</source>
        <translation>

¿Desea sustituirla por la etiqueta:
</translation>
    </message>
    <message>
        <source>Change pen label</source>
        <translation>Cambiar la etiqueta del pendrive</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Sin definir</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>PenCopierClass</name>
    <message>
        <source>Start Vexo</source>
        <translation>Iniciar Vexo</translation>
    </message>
    <message>
        <source>Click to start Vexo %1</source>
        <translation>Haga clic para iniciar Vexo %1</translation>
    </message>
    <message>
        <source>Start Vexo %1</source>
        <translation>Iniciar Vexo %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Select the files you want to copy to the USB pens and how do you want to copy them.</source>
        <translation>Elija los archivos que desea copiar en los pendrives USB y cómo quiere copiarlos.</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revisión</translation>
    </message>
    <message>
        <source>Review all settings before start copying to the USB pens.</source>
        <translation>Revise toda la configuración antes de empezar a copiar en los pendrives USB.</translation>
    </message>
    <message>
        <source>Vexo Copy</source>
        <translation>Copia Vexo</translation>
    </message>
    <message>
        <source>Process of copying the files to the USB pens. You just need to plug and unplug the USB pens.</source>
        <translation>Proceso de copia de los archivos en los pendrives USB. Solo tiene que conectar y desconectar los pendrives.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>See if everything went smoothly.</source>
        <translation>Compruebe que todo ha ido bien.</translation>
    </message>
    <message>
        <source>Select the source folder.</source>
        <translation>Seleccione la carpeta de origen.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Select the source folder with the files to be copied to the USB pens.</source>
        <translation>Seleccione la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Click to open dialog to choose the source folder with the files to be copied to the USB pens.</source>
        <translation>Haga clic para abrir un cuadro de diálogo y elegir la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Space required in each USB pen : %1</source>
        <translation>Espacio necesario en cada pendrive USB: %1</translation>
    </message>
    <message>
        <source>Space required for each USB pen.</source>
        <translation>Espacio necesario para cada pendrive USB.</translation>
    </message>
    <message>
        <source>Pens</source>
        <translation>Pendrives</translation>
    </message>
    <message>
        <source>USB Pen settings.</source>
        <translation>Configuración de los pendrives USB.</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Comprobación de integridad</translation>
    </message>
    <message>
        <source>Click to enable integrity check on the files copied to the USB pens.</source>
        <translation>Haga clic para comprobar la integridad de los archivos copiados en los pendrives USB.</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Click to enable quick integrity check for each file copied.</source>
        <translation>Haga clic para activar la comprobación rápida de cada archivo copiado.</translation>
    </message>
    <message>
        <source>Click to enable Cyclic Redundancy Check for each file copied.</source>
        <translation>Haga clic para comparar la suma MD5 de cada archivo copiado.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatear</translation>
    </message>
    <message>
        <source>Click to enable the format of the USB pens.</source>
        <translation>Haga clic para formatear los pendrives USB.</translation>
    </message>
    <message>
        <source>Click to format the USB pens using the FAT32 file system.</source>
        <translation>Haga clic para formatear los pendrives USB con el sistema de archivos FAT32.</translation>
    </message>
    <message>
        <source>Virus Protection</source>
        <translation>Protección antivirus</translation>
    </message>
    <message>
        <source>This method is 99% eficiente agains pen virus but required Format NTFS on all pens.</source>
        <translation>Este método es eficaz al 99 % contra los virus de pendrive, pero requiere formatear todos los pendrives en NTFS.</translation>
    </message>
    <message>
        <source>Duplication</source>
        <translation>Duplicación</translation>
    </message>
    <message>
        <source>Settings for copying the USB pens.</source>
        <translation>Configuración de la copia de los pendrives USB.</translation>
    </message>
    <message>
        <source>Number of copies</source>
        <translation>Número de copias</translation>
    </message>
    <message>
        <source>Enter how many copies of this folder you want to make. You will need this amount of USB pens.</source>
        <translation>Indique cuántas copias de esta carpeta desea hacer. Necesitará ese mismo número de pendrives USB.</translation>
    </message>
    <message>
        <source>USB Ports</source>
        <translation>Puertos USB</translation>
    </message>
    <message>
        <source>Enter how many USB ports will be used simultaneously for the copy process.</source>
        <translation>Indique cuántos puertos USB se usarán a la vez durante la copia.</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Siguiente paso</translation>
    </message>
    <message>
        <source>Click to go to review.</source>
        <translation>Haga clic para pasar a la revisión.</translation>
    </message>
    <message>
        <source>Review settings</source>
        <translation>Revisar la configuración</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Archivos de origen</translation>
    </message>
    <message>
        <source>Source path: %1</source>
        <translation>Carpeta de origen: %1</translation>
    </message>
    <message>
        <source>Total size: %1</source>
        <translation>Tamaño total: %1</translation>
    </message>
    <message>
        <source>USB Pen Settings</source>
        <translation>Configuración de los pendrives USB</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Etiqueta: %1</translation>
    </message>
    <message>
        <source>Integrity check: %1</source>
        <translation>Comprobación de integridad: %1</translation>
    </message>
    <message>
        <source>Format: %1</source>
        <translation>Formato: %1</translation>
    </message>
    <message>
        <source>Copies: %1</source>
        <translation>Copias: %1</translation>
    </message>
    <message>
        <source>USB ports: %1</source>
        <translation>Puertos USB: %1</translation>
    </message>
    <message>
        <source>Click to start the process of copying the USB pens.</source>
        <translation>Haga clic para empezar a copiar los pendrives USB.</translation>
    </message>
    <message>
        <source>Start to copy USB pens</source>
        <translation>Empezar a copiar los pendrives USB</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Log of copy process.</source>
        <translation>Registro del proceso de copia.</translation>
    </message>
    <message>
        <source>Elapsed time: %1</source>
        <translation>Tiempo transcurrido: %1</translation>
    </message>
    <message>
        <source>%1 pen%2</source>
        <translation>%1 pendrive%2</translation>
    </message>
    <message>
        <source>Current pen step.</source>
        <translation>Paso actual de los pendrives.</translation>
    </message>
    <message>
        <source>Overall %1/%2 </source>
        <translation>Total %1/%2 </translation>
    </message>
    <message>
        <source>Total progress of job.</source>
        <translation>Progreso total del trabajo.</translation>
    </message>
    <message>
        <source>Cancel copy</source>
        <translation>Cancelar la copia</translation>
    </message>
    <message>
        <source>Abort process.</source>
        <translation>Interrumpir el proceso.</translation>
    </message>
    <message>
        <source>Abort process</source>
        <translation>Interrumpir el proceso</translation>
    </message>
    <message>
        <source>Force Copy</source>
        <translation>Forzar la copia</translation>
    </message>
    <message>
        <source>Force to continue job.</source>
        <translation>Forzar la continuación del trabajo.</translation>
    </message>
    <message>
        <source>Force to continue job</source>
        <translation>Forzar la continuación del trabajo</translation>
    </message>
    <message>
        <source>Number of USB pens copied: %1 / %2</source>
        <translation>Pendrives USB copiados: %1 / %2</translation>
    </message>
    <message>
        <source>Number of failed USB pens: %1</source>
        <translation>Pendrives USB con errores: %1</translation>
    </message>
    <message>
        <source>Average time per USB pen: %1</source>
        <translation>Tiempo medio por pendrive USB: %1</translation>
    </message>
    <message>
        <source>Total time: %1</source>
        <translation>Tiempo total: %1</translation>
    </message>
    <message>
        <source>Click to show the full Vexo copy process report.</source>
        <translation>Haga clic para ver el informe completo del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>Vexo copy process report.</source>
        <translation>Informe del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>New job</source>
        <translation>Nuevo trabajo</translation>
    </message>
    <message>
        <source>Click to start a new Vexo job.</source>
        <translation>Haga clic para empezar un nuevo trabajo de Vexo.</translation>
    </message>
    <message>
        <source>Start a new Vexo job</source>
        <translation>Empezar un nuevo trabajo de Vexo</translation>
    </message>
    <message>
        <source>Restart process</source>
        <translation>Repetir el proceso</translation>
    </message>
    <message>
        <source>Click to repeat the current Vexo job.</source>
        <translation>Haga clic para repetir el trabajo actual de Vexo.</translation>
    </message>
    <message>
        <source>Repeat this Vexo job</source>
        <translation>Repetir este trabajo de Vexo</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Click to close Vexo.</source>
        <translation>Haga clic para cerrar Vexo.</translation>
    </message>
    <message>
        <source>Close Vexo</source>
        <translation>Cerrar Vexo</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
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
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Show &amp;first page</source>
        <translation>Mostrar la &amp;primera página</translation>
    </message>
    <message>
        <source>Enable setting &amp;USB ports</source>
        <translation>Permitir elegir los puertos &amp;USB</translation>
    </message>
</context>
<context>
    <name>PenModel</name>
    <message>
        <source>USB pen %1: plugged in</source>
        <extracomment>Spoken name of a red lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: conectado</translation>
    </message>
    <message>
        <source>USB pen %1: being copied</source>
        <extracomment>Spoken name of a yellow lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: copiándose</translation>
    </message>
    <message>
        <source>USB pen %1: ready</source>
        <extracomment>Spoken name of a green lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: lista</translation>
    </message>
    <message>
        <source>Free USB port</source>
        <extracomment>Spoken name of a grey lamp, a port with no pen.</extracomment>
        <translation>Puerto USB libre</translation>
    </message>
</context>
<context>
    <name>SystemTray</name>
    <message>
        <source>

Click on the message to stop appearing.</source>
        <translation>

Haga clic en el mensaje para que deje de aparecer.</translation>
    </message>
</context>
</TS>
